#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "glossomat/base/large_array.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/wordforms/counted_word.h"

namespace glossomat::cli {

// The word lists of several texts as one: the counts of a word summed, the
// words in order of first appearance across the texts in the order added.
// A corpus holds hundreds of thousands of words: each costs its text in a
// shared buffer, one entry and an index slot, no allocation of its own. The
// arrays are the engine's large arrays, in huge pages and grown by
// remapping, so that growing never holds an old copy beside the new.
class MergedWordList {
 public:
  // Adds a text's list, given in its order of first appearance.
  void Add(std::span<const TWordFreqList::Entry> entries);
  // Adds one word's count: a word not held yet comes last.
  void Add(std::u16string_view word, std::int64_t count);
  // The same for a word of list `source`; false, adding nothing, when that
  // list gave the word before (a list holds each word once).
  bool AddFrom(std::u16string_view word, std::int64_t count, std::uint32_t source);
  // The same for a run of words of list `source` with their counts, their
  // index slots fetched ahead: a table of millions of words costs a cache
  // miss or more a lookup, which a run overlaps. Returns how many words it
  // added, fewer than given when the next one was given before by that list.
  std::size_t AddFrom(std::span<const std::u16string_view> words,
                      std::span<const std::int64_t> counts, std::uint32_t source);
  // The merged list; the object is empty afterwards.
  std::vector<CountedWord> Take();

  std::size_t Count() const { return words_.size(); }
  // Orders the words by count, highest first; equal counts keep their
  // order of first appearance. Nothing can be added afterwards.
  void OrderByCount();
  // Calls `take(word, count)` for the first `count` words in order.
  template <typename Take>
  void ForEach(std::size_t count, Take take) const {
    for (std::size_t i = 0; i < count; ++i) {
      const Word& word = words_[order_.empty() ? i : order_[i]];
      take(std::u16string_view(word.text, word.length), word.count);
    }
  }

 private:
  struct Word {
    const char16_t* text;  // in one of chunks_, which never move
    std::uint32_t length;
    std::uint32_t hash;
    std::int64_t count;
    std::uint32_t source;  // the last list that gave the word (AddFrom)
  };

  // A copy of the word's text that stays where it is.
  const char16_t* Keep(std::u16string_view word);
  void Grow();
  bool AddHashed(std::u16string_view word, std::uint32_t hash, std::int64_t count,
                 std::uint32_t source);

  LargeArray<Word> words_;
  LargeArray<std::uint32_t> order_;  // once ordered: the words by count
  // Open addressing, linear probing, at most half full: a slot holds a
  // word's hash in its top half and its index plus one in its bottom half.
  LargeArray<std::uint64_t> slots_;
  std::vector<LargeArray<char16_t>> chunks_;
  std::size_t chunkSize_ = 0;  // the last chunk's units
  std::size_t chunkUsed_ = 0;  // of which this many hold words
};

}  // namespace glossomat::cli
