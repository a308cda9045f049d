/*
 * Feed copies each part of a text into a bounded queue; Run, on the other thread, pops the parts
 * in order and gives each to whichever of the counter and the finder exist. That thread writes the
 * public results, so read them only after Finish has returned.
 */
#include "finds_on_thread.h"

namespace glossomat::cli {

FindsOnThread::FindsOnThread(int phraseWords, int repeatSpan, const StopWordSet& stopWords,
                             bool keepText)
    : phraseCounter_(phraseWords != 0 ? std::optional<phrases::PhraseCounter>(
                                            std::in_place, phraseWords, stopWords)
                                      : std::nullopt),
      repeatFinder_(repeatSpan != 0
                        ? std::optional<phrases::RepeatFinder>(std::in_place, repeatSpan, stopWords)
                        : std::nullopt),
      keepText_(keepText) {
  parts_.StopWith(thread_.StopToken());
  thread_.Run([this] { base::AsSideOf(parts_, [this](auto& parts) { Run(parts); }); });
}

void FindsOnThread::Feed(std::u16string_view part) {
  // Into a string the work is done with, as the metrics' scan does.
  parts_.PushFilled([part](std::u16string& copy) { copy.assign(part); });
}

void FindsOnThread::Finish() {
  // Close before waiting: Run's loop ends when Pop gives nothing, and only then are the results
  // made.
  parts_.Close();
  thread_.Wait();
}

void FindsOnThread::Run(base::BoundedQueue<std::u16string>& parts) {
  while (std::optional<std::u16string> part = parts.Pop()) {
    if (phraseCounter_) phraseCounter_->Feed(*part);
    if (repeatFinder_) repeatFinder_->Feed(*part);
    if (keepText_) text += *part;
    // Last, since the string is moved from here.
    parts.GiveBack(std::move(*part));
  }
  if (phraseCounter_) phrases = phraseCounter_->Finish();
  if (repeatFinder_) repeats = repeatFinder_->Finish();
}

}  // namespace glossomat::cli
