#include "merged_word_list.h"

#include <utility>

namespace glossomat::cli {

void MergedWordList::Add(std::span<const TWordFreqList::Entry> entries) {
  for (const TWordFreqList::Entry& entry : entries) {
    if (const auto found = indexOfWord_.find(entry.word); found != indexOfWord_.end()) {
      words_[found->second].count += entry.count;
      continue;
    }
    indexOfWord_.emplace(std::u16string(entry.word), words_.size());
    words_.push_back({std::u16string(entry.word), entry.count});
  }
}

std::vector<CountedWord> MergedWordList::Take() {
  indexOfWord_.clear();
  return std::exchange(words_, {});
}

}  // namespace glossomat::cli
