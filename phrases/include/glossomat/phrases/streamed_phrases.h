// Counts the phrases of a text from its words as the analysis streams them
// (glossomat/engine/word_stream.h), numbered (word_numbers.h), with the
// same rule as PhraseCounter: each word is then cut and folded once, by the
// analysis, and a phrase costs one look-up of its words' numbers, not a
// copy of its units.
#pragma once

#include <cstdint>
#include <span>

#include "glossomat/base/large_array.h"
#include "glossomat/phrases/phrase_table.h"
#include "glossomat/phrases/word_numbers.h"

namespace glossomat::phrases {

class StreamedPhrases {
 public:
  // `words` is 2 or 3. The phrases may be counted by several counters side
  // by side, each given every word: counter `share` of `shares` counts the
  // phrases whose hash falls in its share, and Join puts them together.
  explicit StreamedPhrases(int words, std::size_t share = 0, std::size_t shares = 1);
  StreamedPhrases(const StreamedPhrases&) = delete;
  StreamedPhrases& operator=(const StreamedPhrases&) = delete;

  void Take(const NumberedWord* words, std::size_t count);
  // Ends the text: its phrases in order of first appearance, a table of
  // numbered words; `words` numbered the words taken.
  PhraseTable Finish(const WordNumbers& words);
  // The same for the counters of all the shares, which it empties.
  static PhraseTable Join(std::span<StreamedPhrases* const> shares, const WordNumbers& words);

 private:
  void Count(const std::uint32_t* numbers, std::uint32_t hash);
  void Grow();
  // Numbers per phrase: its words', its count, and with shares the number
  // of the word it starts at, which orders the shares' phrases.
  std::size_t Stride() const { return static_cast<std::size_t>(words_) + (shares_ > 1 ? 2 : 1); }

  int words_;
  std::size_t share_;
  std::size_t shares_;
  struct Kept {
    std::uint32_t number = 0;
    bool stopWord = false;
  };
  Kept kept_[3];            // the last words, by count modulo 3
  std::int64_t count_ = 0;  // words seen
  int run_ = 0;             // of them, how many end a run with blank gaps
  std::uint32_t mostNumber_ = 0;
  // Each phrase's word numbers, then its count, in order of first appearance.
  LargeArray<std::uint32_t> phrases_;
  std::size_t phraseCount_ = 0;
  // Open addressing, linear probing, at most half full: a phrase's index
  // plus one, 0 for an empty slot.
  LargeArray<std::uint32_t> slots_;
  unsigned shift_ = 0;
};

}  // namespace glossomat::phrases
