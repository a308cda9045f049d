// The words the analysis streams (glossomat/engine/word_stream.h) by their
// numbers, each word's units copied out once: phrases and repetitions are
// then found from the numbers, on threads of their own, without the
// analysis' table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "glossomat/base/large_array.h"
#include "glossomat/engine/word_stream.h"

namespace glossomat::phrases {

struct NumberedWord {
  std::uint32_t number;
  std::uint32_t length;  // in code units
  std::int64_t offset;   // of its first code unit in the text
  WordGap gap;           // before it
  bool stopWord;
  friend bool operator==(const NumberedWord&, const NumberedWord&) = default;
};

// The words' units, copied out at each word's first occurrence: the
// others cost nothing. Each word's units follow its length (two units), so
// that a word costs four bytes besides its units, in arrays that grow
// without a copy (large_array.h).
class WordNumbers {
 public:
  NumberedWord Number(const StreamedWord& word) {
    if (word.first) [[unlikely]] {
      if (word.item >= startOf_.size()) startOf_.Append(word.item + 1 - startOf_.size());
      startOf_[word.item] = static_cast<std::uint32_t>(units_.size());
      char16_t* const at = units_.Append(word.length + std::size_t{2});
      at[0] = static_cast<char16_t>(word.length & 0xFFFF);
      at[1] = static_cast<char16_t>(word.length >> 16);
      std::copy_n(word.text, word.length, at + 2);
    }
    return {word.item, word.length, word.offset, word.gap, word.stopWord};
  }
  // The units of a word numbered before.
  std::u16string_view Word(std::uint32_t number) const {
    const char16_t* const at = units_.data() + startOf_[number];
    return {at + 2, std::size_t{at[0]} | std::size_t{at[1]} << 16};
  }

 private:
  LargeArray<std::uint32_t> startOf_;  // by number, for those seen
  LargeArray<char16_t> units_;
};

}  // namespace glossomat::phrases
