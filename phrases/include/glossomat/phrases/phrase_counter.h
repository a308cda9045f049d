// Counts the phrases of a text given a part at a time.
//
// A phrase of n words (2 or 3) is n consecutive words of one sentence with
// nothing but spaces, no-break spaces and tabs between neighbours: any other
// character between two words (a comma, a hyphen, a quotation mark, a
// digit, a line break, which always ends a sentence) breaks it. A phrase
// whose first or last word is a stop word is left out; one inside stays
// («окна в москве»). A phrase is its words' keys (their folded forms, or
// what a WordKeys gives) joined by one space.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/phrases/phrase_table.h"
#include "glossomat/phrases/text_words.h"
#include "glossomat/phrases/word_keys.h"

namespace glossomat::phrases {

inline constexpr int kFewestPhraseWords = 2;
inline constexpr int kMostPhraseWords = 3;

// Where a phrase occurs: from its first word's first unit to its last
// word's last, in code units of the whole text.
struct PhraseSpan {
  std::int64_t offset;
  std::int64_t length;
  friend bool operator==(const PhraseSpan&, const PhraseSpan&) = default;
};

class PhraseCounter {
 public:
  // `words` is 2 or 3. The stop words and the keys, if any, must outlive
  // the counter.
  PhraseCounter(int words, const StopWordSet& stopWords, WordKeys* keys = nullptr);

  void Feed(std::u16string_view part);
  // Ends the text; its phrases in order of first appearance.
  PhraseTable Finish();

 private:
  void Take(const TextWord& word);

  struct Kept {
    std::u16string key;
    std::int64_t offset = 0;
    std::int64_t end = 0;
    bool stopWord = false;
  };
  int words_;
  const StopWordSet& stopWords_;
  WordKeys* keys_;
  TextWords text_;
  Kept kept_[kMostPhraseWords];  // the last words, by count modulo the size
  std::int64_t count_ = 0;       // words seen
  int run_ = 0;                  // of them, how many end a run with white gaps
  std::u16string phrase_;
  PhraseTable table_;

  friend std::vector<PhraseSpan> FindPhrase(std::u16string_view, int, std::u16string_view,
                                            const StopWordSet&, WordKeys*);
  std::u16string_view wanted_;  // for FindPhrase
  std::vector<PhraseSpan>* found_ = nullptr;
};

// The phrases of a whole text at once.
PhraseTable CountPhrases(std::u16string_view text, int words, const StopWordSet& stopWords,
                         WordKeys* keys = nullptr);

// Where each occurrence of `phrase` (as PhraseTable holds it) lies in the
// text, in order.
std::vector<PhraseSpan> FindPhrase(std::u16string_view text, int words, std::u16string_view phrase,
                                   const StopWordSet& stopWords, WordKeys* keys = nullptr);

// The phrases with each word in the place of its key, those that then agree
// counted as one, in order of first appearance: phrases of forms made
// phrases of lemmas once the text's own list has decided each form's lemma.
PhraseTable RekeyPhrases(const PhraseTable& phrases, WordKeys& keys);

// The density of a phrase: per cent of the words its occurrences cover
// (100 · count · n / words); 0 for a text without words.
double PhraseDensity(std::int64_t count, int words, std::int64_t textWords);

}  // namespace glossomat::phrases
