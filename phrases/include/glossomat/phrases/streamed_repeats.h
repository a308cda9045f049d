// Finds the repetitions of a text from its words as the analysis streams
// them (glossomat/engine/word_stream.h), with the same rule as
// RepeatFinder: a word is known by its item in the analysis' table, so the
// last words are compared as numbers and nothing is cut or folded again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/phrases/marked_words.h"
#include "glossomat/phrases/repeat_finder.h"

namespace glossomat::phrases {

class StreamedRepeats {
 public:
  // `span` is 2 .. 50; `table` is the one the streamed words are counted
  // in. Both it and the stop words must outlive the finder.
  StreamedRepeats(int span, const TWordFreqList& table);
  StreamedRepeats(const StreamedRepeats&) = delete;
  StreamedRepeats& operator=(const StreamedRepeats&) = delete;

  void Take(const MarkedWord* words, std::size_t count);
  // Ends the text, once the analysis has: its groups in order of their
  // first occurrence.
  std::vector<RepeatGroup> Finish();

 private:
  void TakeOne(const MarkedWord& marked);

  // One of the last words, as RepeatFinder keeps it.
  struct Kept {
    std::uint32_t item = 0;
    std::int64_t index = -1;
    std::int64_t offset = 0;
    std::int64_t length = 0;
    std::int64_t group = -1;
    bool candidate = false;
  };
  static constexpr std::size_t kRing = 64;
  static_assert(kRing > kMostRepeatSpan);

  int span_;
  const TWordFreqList& table_;
  std::array<Kept, kRing> ring_;
  std::int64_t count_ = 0;
  std::int64_t paragraphStart_ = 0;
  std::vector<RepeatGroup> groups_;  // their words filled in by Finish
  std::vector<std::uint32_t> groupItems_;
};

}  // namespace glossomat::phrases
