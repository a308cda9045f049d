#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "glossomat/counted_word.h"
#include "glossomat/word_freq_list.h"

namespace glossomat::cli {

// The word lists of several texts as one: the counts of a word summed, the
// words in order of first appearance across the texts in the order added.
class MergedWordList {
 public:
  // Adds a text's list, given in its order of first appearance.
  void Add(std::span<const TWordFreqList::Entry> entries);
  // The merged list; the object is empty afterwards.
  std::vector<CountedWord> Take();

 private:
  // Looked up by the entries' views, so that a word already seen costs no copy.
  struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view word) const {
      return std::hash<std::u16string_view>{}(word);
    }
  };

  std::vector<CountedWord> words_;
  std::unordered_map<std::u16string, std::size_t, WordHash, std::equal_to<>> indexOfWord_;
};

}  // namespace glossomat::cli
