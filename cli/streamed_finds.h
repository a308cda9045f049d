// The phrases and repetitions of one input, found from the words the
// analysis streams while it counts them: each word is numbered where it is
// streamed, and the phrases and repetitions are counted from the numbers on
// a thread of their own, beside the analysis. A text of fewer words than one chunk needs no thread:
// its words are counted when it ends.
#pragma once

#include <optional>
#include <vector>

#include "glossomat/base/bounded_queue.h"
#include "glossomat/base/task_group.h"
#include "glossomat/engine/word_stream.h"
#include "glossomat/phrases/streamed_phrases.h"
#include "glossomat/phrases/streamed_repeats.h"
#include "glossomat/phrases/word_numbers.h"

namespace glossomat::cli {

class StreamedFinds : public WordStream {
 public:
  // 0 for what is not asked.
  StreamedFinds(int phraseWords, int repeatSpan);
  ~StreamedFinds() override = default;
  StreamedFinds(const StreamedFinds&) = delete;
  StreamedFinds& operator=(const StreamedFinds&) = delete;

  void Take(const StreamedWord* words, std::size_t count) override;
  // Ends the text, once the analysis has; rethrows what the work threw.
  void Finish();

  std::optional<phrases::PhraseTable> phrases;
  std::optional<std::vector<phrases::RepeatGroup>> repeats;

 private:
  using Chunk = std::vector<phrases::NumberedWord>;
  void Count(const Chunk& chunk);
  void Hand();

  // Large enough that handing a chunk over costs nothing beside counting
  // it, small enough that the chunks in flight stay a few hundred KB.
  static constexpr std::size_t kChunkWords = std::size_t{1} << 12;
  static constexpr std::size_t kMostQueued = 4;
  phrases::WordNumbers numbers_;
  std::optional<phrases::StreamedPhrases> phraseCounter_;
  std::optional<phrases::StreamedRepeats> repeatFinder_;
  Chunk chunk_;  // being filled
  bool started_ = false;
  base::BoundedQueue<Chunk> chunks_{kMostQueued};
  base::TaskGroup thread_;  // last: it stops before the rest goes
};

}  // namespace glossomat::cli
