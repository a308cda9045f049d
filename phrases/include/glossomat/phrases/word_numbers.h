// The words the analysis streams (glossomat/engine/word_stream.h) by their
// numbers, each word's units copied out once: phrases and repetitions are
// then found from the numbers, on threads of their own, without the
// analysis' table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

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
// others cost nothing.
class WordNumbers {
 public:
  NumberedWord Number(const StreamedWord& word) {
    if (word.first) [[unlikely]] {
      if (word.item >= where_.size()) {
        where_.resize(std::max<std::size_t>(2 * where_.size(), word.item + std::size_t{1}));
      }
      where_[word.item] = {static_cast<std::uint32_t>(units_.size()), word.length};
      units_.insert(units_.end(), word.text, word.text + word.length);
    }
    return {word.item, word.length, word.offset, word.gap, word.stopWord};
  }
  // The units of a word numbered before.
  std::u16string_view Word(std::uint32_t number) const {
    return {units_.data() + where_[number].start, where_[number].length};
  }

 private:
  struct Where {
    std::uint32_t start;  // in units_
    std::uint32_t length;
  };
  std::vector<Where> where_;  // by number, for those seen
  std::vector<char16_t> units_;
};

}  // namespace glossomat::phrases
