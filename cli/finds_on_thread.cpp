#include "finds_on_thread.h"

namespace glossomat::cli {

FindsOnThread::FindsOnThread(int phraseWords, int repeatSpan, const StopWordSet& stopWords)
    : phraseCounter_(phraseWords != 0 ? std::optional<phrases::PhraseCounter>(
                                            std::in_place, phraseWords, stopWords)
                                      : std::nullopt),
      repeatFinder_(repeatSpan != 0
                        ? std::optional<phrases::RepeatFinder>(std::in_place, repeatSpan, stopWords)
                        : std::nullopt),
      thread_(kMostQueued, [this](handoff::BoundedHandoff<std::u16string>& parts) { Run(parts); }) {
}

void FindsOnThread::Feed(std::u16string_view part) {
  // Into a string the work is done with, as the metrics' scan does.
  thread_.handoff().PushFilled([part](std::u16string& copy) { copy.assign(part); });
}

void FindsOnThread::Finish() {
  thread_.handoff().Close();
  thread_.Join();
}

void FindsOnThread::Run(handoff::BoundedHandoff<std::u16string>& parts) {
  while (std::optional<std::u16string> part = parts.Pop()) {
    if (phraseCounter_) phraseCounter_->Feed(*part);
    if (repeatFinder_) repeatFinder_->Feed(*part);
    parts.GiveBack(std::move(*part));
  }
  if (phraseCounter_) phrases = phraseCounter_->Finish();
  if (repeatFinder_) repeats = repeatFinder_->Finish();
}

}  // namespace glossomat::cli
