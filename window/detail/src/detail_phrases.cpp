#include "glossomat/detail/detail_phrases.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stop_token>

#include "glossomat/base/task_group.h"
#include "glossomat/detail/detail_analysis.h"
#include "glossomat/engine/stop_word_set.h"
#include "glossomat/phrases/phrase_counter.h"

namespace {

using glossomat::StopWordSet;
using glossomat::phrases::RepeatGroup;

// Characters of context before the first occurrence and after the last.
constexpr qsizetype kContextAround = 20;
// Each pass is given the text this much at a time, and says how far it is.
constexpr std::size_t kSliceUnits = std::size_t{1} << 20;

// The three passes' progress as one figure.
class PassesProgress {
 public:
  PassesProgress(std::size_t units, const std::function<void(int)>& report)
      : all_(3 * std::max<std::size_t>(units, 1)), report_(report) {}
  void Done(std::size_t units) {
    const std::size_t done = done_.fetch_add(units) + units;
    const int percent = static_cast<int>(100 * done / all_);
    const std::lock_guard<std::mutex> one(reporting_);
    if (percent <= shown_) return;  // a later figure was shown first
    shown_ = percent;
    report_(percent);
  }

 private:
  const std::size_t all_;
  const std::function<void(int)>& report_;
  std::atomic<std::size_t> done_{0};
  std::mutex reporting_;
  int shown_ = -1;
};

// Feeds `text` to `pass` a slice at a time, telling `progress`, until
// `stopped` says so or another pass has failed.
template <typename Pass>
void FeedInSlices(Pass& pass, std::u16string_view text, PassesProgress& progress,
                  const std::function<bool()>& stopped, const std::stop_token& others_failed) {
  for (std::size_t at = 0; at < text.size(); at += kSliceUnits) {
    if ((stopped && stopped()) || others_failed.stop_requested()) throw DetailWorkStopped{};
    const std::u16string_view slice = text.substr(at, kSliceUnits);
    pass.Feed(slice);
    progress.Done(slice.size());
  }
}

}  // namespace

DetailPhrases BuildDetailPhrases(std::u16string_view text, const std::function<void(int)>& progress,
                                 const std::function<bool()>& stopped) {
  DetailPhrases built;
  PassesProgress passes(text.size(), progress);
  glossomat::base::TaskGroup group;
  for (std::size_t i = 0; i < built.phrases.size(); ++i) {
    group.Run([&, i](std::stop_token others_failed) {
      glossomat::phrases::PhraseCounter counter(
          glossomat::phrases::kFewestPhraseWords + static_cast<int>(i), StopWordSet::BuiltIn());
      FeedInSlices(counter, text, passes, stopped, others_failed);
      built.phrases[i] = counter.Finish();
      built.phrases[i].OrderByCount();
    });
  }
  group.Run([&](std::stop_token others_failed) {
    glossomat::phrases::RepeatFinder finder(built.span, StopWordSet::BuiltIn());
    FeedInSlices(finder, text, passes, stopped, others_failed);
    built.repeats = finder.Finish();
  });
  group.Wait();  // the first pass's failure, if any
  return built;
}

std::vector<RepeatGroup> DetailRepeats(std::u16string_view text, int span,
                                       glossomat::phrases::WordKeys* keys) {
  return glossomat::phrases::FindRepeats(text, span, StopWordSet::BuiltIn(), keys);
}

namespace {

bool InsideWord(const QString& text, qsizetype at) {
  return at > 0 && at < text.size() && text[at - 1].isLetterOrNumber() &&
         text[at].isLetterOrNumber();
}

// A cut through a word shows a stump of it («плые и тихие»): a cut before
// the occurrences moves forward to the next word's start (never past
// `limit`), leaving the previous sentence's stop or comma out; a cut after
// them moves back to the previous gap.
qsizetype ForwardOutOfWord(const QString& text, qsizetype at, qsizetype limit) {
  while (at < limit && InsideWord(text, at)) ++at;
  while (at < limit && !text[at].isLetterOrNumber()) ++at;
  return at;
}

qsizetype BackOutOfWord(const QString& text, qsizetype at, qsizetype limit) {
  while (at > limit && InsideWord(text, at)) --at;
  return at;
}

}  // namespace

QString RepeatContext(const QString& text, const RepeatGroup& group, int width) {
  if (group.occurrences.empty()) return {};
  const qsizetype first = group.occurrences.front().offset;
  const qsizetype end = group.occurrences.back().offset + group.occurrences.back().length;
  const qsizetype from =
      ForwardOutOfWord(text, std::max<qsizetype>(0, first - kContextAround), first);
  const qsizetype to =
      BackOutOfWord(text, std::min<qsizetype>(text.size(), end + kContextAround), end);
  QString line;
  if (to - from <= width) {
    line = text.mid(from, to - from);
  } else {
    const qsizetype head_end = BackOutOfWord(text, from + width / 2, from);
    const qsizetype tail_start = ForwardOutOfWord(text, to - width / 2, to);
    line = text.mid(from, head_end - from) + QStringLiteral(" … ") +
           text.mid(tail_start, to - tail_start);
  }
  for (QChar& c : line) {
    if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
  }
  return line.simplified();
}
