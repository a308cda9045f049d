#include "merged_word_list.h"

#include <utility>

namespace glossomat::cli {

void MergedWordList::Add(std::span<const TWordFreqList::Entry> entries) {
  for (const TWordFreqList::Entry& entry : entries) {
    std::u16string word(entry.word);
    const auto [found, isNew] = indexOfWord_.try_emplace(word, words_.size());
    if (isNew) {
      words_.push_back({std::move(word), entry.count});
    } else {
      words_[found->second].count += entry.count;
    }
  }
}

std::vector<CountedWord> MergedWordList::Take() {
  indexOfWord_.clear();
  return std::exchange(words_, {});
}

}  // namespace glossomat::cli
