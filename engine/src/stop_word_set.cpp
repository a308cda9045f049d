/*
 * Serves stop words from one of two sources: the caller's words, folded and looked up through
 * views into words_, or the built-in list, read in place. The builtIn_ flag picks the source.
 */
#include "glossomat/engine/stop_word_set.h"

#include <algorithm>

#include "glossomat/engine/case_folding.h"
#include "glossomat/engine/stop_words.h"

namespace glossomat {

StopWordSet::StopWordSet(const std::vector<std::u16string>& words) {
  words_.reserve(words.size());
  for (const std::u16string& word : words) {
    if (!word.empty()) words_.push_back(LowerCaseRuEn(word));
  }
  // Views are taken only once words_ has stopped growing.
  for (const std::u16string& word : words_) {
    lookup_.insert(word);
    // Counted in UTF-16 units after folding; OwnedShare skips the lookup for longer keys, so too
    // small a value would miss stop words.
    longest_ = std::max(longest_, word.size());
  }
}

StopWordSet::StopWordSet(BuiltInTag /*tag*/) : builtIn_(true) {
  for (std::u16string_view word : kStopWords) longest_ = std::max(longest_, word.size());
}

const StopWordSet& StopWordSet::BuiltIn() {
  static const StopWordSet builtIn{BuiltInTag{}};
  return builtIn;
}

bool StopWordSet::IsBuiltInStopWord(std::u16string_view foldedWord) {
  return IsStopWord(foldedWord);
}

std::size_t StopWordSet::Size() const {
  return builtIn_ ? kStopWords.size() : lookup_.size();
}

std::vector<std::u16string_view> StopWordSet::SortedWords() const {
  std::vector<std::u16string_view> words;
  if (builtIn_) {
    words.assign(kStopWords.begin(), kStopWords.end());
  } else {
    words.assign(lookup_.begin(), lookup_.end());
  }
  // Sorting comes first because std::unique drops only adjacent duplicates. The order is by code
  // unit, so ё (U+0451) follows я (U+044F).
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

}  // namespace glossomat
