// The phrases and repetitions of one input, found from the words the
// analysis streams while it counts them: each word is numbered where it is
// streamed, and the phrases and repetitions are counted from the numbers on
// threads of their own, beside the analysis: the phrases on one or more,
// each counting those whose hash falls in its share, the repetitions on the
// first. A text of fewer words than one chunk needs no thread: its words
// are counted when it ends. Repetitions alone are found where the words
// are streamed.
#pragma once

#include <memory>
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
  // 0 for what is not asked; the phrases on `phraseThreads` threads.
  StreamedFinds(int phraseWords, int repeatSpan, unsigned phraseThreads = 1);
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
  // One thread's work: a share of the phrases, and the first's the
  // repetitions.
  struct Worker {
    std::unique_ptr<phrases::StreamedPhrases> phrases;
    std::unique_ptr<phrases::StreamedRepeats> repeats;
    base::BoundedQueue<std::shared_ptr<const Chunk>> chunks{kMostQueued};
    void Count(const Chunk& chunk) const {
      if (phrases) phrases->Take(chunk.data(), chunk.size());
      if (repeats) repeats->Take(chunk.data(), chunk.size());
    }
  };
  void Hand();

  // Large enough that handing a chunk over costs nothing beside counting
  // it, small enough that the chunks in flight stay a few hundred KB.
  static constexpr std::size_t kChunkWords = std::size_t{1} << 12;
  static constexpr std::size_t kMostQueued = 4;
  std::unique_ptr<phrases::StreamedRepeats> repeatsHere_;  // without phrases
  phrases::WordNumbers numbers_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::shared_ptr<Chunk> chunk_;  // being filled
  bool started_ = false;
  base::TaskGroup threads_;  // last: they stop before the rest goes
};

}  // namespace glossomat::cli
