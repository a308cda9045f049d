// Finds the repetitions of a text given a part at a time.
//
// A repetition is a word (its folded form, or the key a WordKeys gives),
// not a stop word and at least three letters long, that occurs again
// within `span` words of its previous occurrence (adjacent words are 1
// apart, stop words and short words counted among them). Occurrences
// chained so are one group. Repetitions never cross a paragraph: an empty
// line starts the count afresh.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/phrases/phrase_counter.h"
#include "glossomat/phrases/text_words.h"
#include "glossomat/phrases/word_keys.h"

namespace glossomat::phrases {

inline constexpr int kDefaultRepeatSpan = 10;
inline constexpr int kFewestRepeatSpan = 2;
inline constexpr int kMostRepeatSpan = 50;
// Words shorter than this are never repetitions.
inline constexpr std::size_t kShortestRepeatedWord = 3;

struct RepeatGroup {
  std::u16string word;                  // the key its occurrences share
  std::vector<PhraseSpan> occurrences;  // each word's offset and length, in order
  std::int64_t distance = 0;            // the shortest, in words
  friend bool operator==(const RepeatGroup&, const RepeatGroup&) = default;
};

class RepeatFinder {
 public:
  // `span` is 2 .. 50. The stop words and the keys, if any, must outlive
  // the finder.
  RepeatFinder(int span, const StopWordSet& stopWords, WordKeys* keys = nullptr);

  void Feed(std::u16string_view part);
  // Ends the text; its groups in order of their first occurrence.
  std::vector<RepeatGroup> Finish();

 private:
  void Take(const TextWord& word);

  // One of the last words; a word that cannot repeat is kept too, unmarked,
  // so that the ring's slot of each index is its own.
  struct Kept {
    std::u16string key;
    std::uint64_t hash = 0;
    std::int64_t index = -1;  // the word's number in the text
    std::int64_t offset = 0;
    std::int64_t length = 0;
    std::int64_t group = -1;  // the group it is in, if any
    bool candidate = false;
  };
  // A power of two above the longest span.
  static constexpr std::size_t kRing = 64;
  static_assert(kRing > kMostRepeatSpan);

  int span_;
  const StopWordSet& stopWords_;
  WordKeys* keys_;
  TextWords text_;
  std::array<Kept, kRing> ring_;
  std::int64_t count_ = 0;           // words seen
  std::int64_t paragraphStart_ = 0;  // the first word of the paragraph
  std::vector<RepeatGroup> groups_;  // in the order each got its second occurrence
};

// The groups of a whole text at once.
std::vector<RepeatGroup> FindRepeats(std::u16string_view text, int span,
                                     const StopWordSet& stopWords, WordKeys* keys = nullptr);

}  // namespace glossomat::phrases
