// Counts the phrases of a text from its words as the analysis streams them
// (glossomat/engine/word_stream.h), with the same rule as PhraseCounter:
// each word is then cut and folded once, by the analysis, and a phrase costs
// one look-up of its words' items, not a copy of its units.
#pragma once

#include <cstdint>

#include "glossomat/base/large_array.h"
#include "glossomat/engine/stop_word_set.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/phrases/marked_words.h"
#include "glossomat/phrases/phrase_table.h"

namespace glossomat::phrases {

class StreamedPhrases {
 public:
  // `words` is 2 or 3; `table` is the one the streamed words are counted
  // in. Both it and the stop words must outlive the counter.
  StreamedPhrases(int words, const TWordFreqList& table);
  StreamedPhrases(const StreamedPhrases&) = delete;
  StreamedPhrases& operator=(const StreamedPhrases&) = delete;

  void Take(const MarkedWord* words, std::size_t count);
  // Ends the text, once the analysis has: its phrases in order of first
  // appearance, a table of numbered words.
  PhraseTable Finish();

 private:
  void Count(const std::uint32_t* items);
  void Grow();

  int words_;
  const TWordFreqList& table_;
  struct Kept {
    std::uint32_t item = 0;
    bool stopWord = false;
  };
  Kept kept_[3];            // the last words, by count modulo 3
  std::int64_t count_ = 0;  // words seen
  int run_ = 0;             // of them, how many end a run with blank gaps
  std::uint32_t mostItem_ = 0;
  // Each phrase's items, then its count, in order of first appearance.
  LargeArray<std::uint32_t> phrases_;
  std::size_t phraseCount_ = 0;
  // Open addressing, linear probing, at most half full: a phrase's index
  // plus one, 0 for an empty slot.
  LargeArray<std::uint32_t> slots_;
  unsigned shift_ = 0;
};

}  // namespace glossomat::phrases
