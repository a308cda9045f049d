// The phrases and repetitions of one input, found on a thread of their own
// so that they run beside the analysis instead of after it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/base/bounded_queue.h"
#include "glossomat/base/task_group.h"
#include "glossomat/engine/stop_word_set.h"
#include "glossomat/phrases/phrase_counter.h"
#include "glossomat/phrases/repeat_finder.h"

namespace glossomat::cli {

class FindsOnThread {
 public:
  // 0 for what is not asked; `keepText` keeps the whole text in `text`. The
  // stop words must outlive it.
  FindsOnThread(int phraseWords, int repeatSpan, const StopWordSet& stopWords,
                bool keepText = false);
  ~FindsOnThread() = default;
  FindsOnThread(const FindsOnThread&) = delete;
  FindsOnThread& operator=(const FindsOnThread&) = delete;

  // Hands over a copy of the next part; waits while a few are still queued.
  void Feed(std::u16string_view part);
  // Ends the text; rethrows what the work threw.
  void Finish();

  std::optional<phrases::PhraseTable> phrases;
  std::optional<std::vector<phrases::RepeatGroup>> repeats;
  std::u16string text;  // with keepText

 private:
  void Run(base::BoundedQueue<std::u16string>& parts);

  static constexpr std::size_t kMostQueued = 4;
  std::optional<phrases::PhraseCounter> phraseCounter_;
  std::optional<phrases::RepeatFinder> repeatFinder_;
  bool keepText_;
  base::BoundedQueue<std::u16string> parts_{kMostQueued};
  base::TaskGroup thread_;  // last: it starts once the rest exists
};

}  // namespace glossomat::cli
