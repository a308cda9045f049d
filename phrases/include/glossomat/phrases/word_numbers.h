// The words the analysis streams (glossomat/engine/word_stream.h), each
// given a number of its own in order of first sight, its units copied out
// once: phrases and repetitions are then found from the numbers, on a
// thread of their own, without the analysis' table.
#pragma once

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

class WordNumbers {
 public:
  // The word numbered, its units copied if it is new.
  NumberedWord Number(const StreamedWord& word) {
    if (word.item >= numberOf_.size()) {
      numberOf_.resize(std::max<std::size_t>(2 * numberOf_.size(), word.item + std::size_t{1}),
                       kNone);
    }
    std::uint32_t& number = numberOf_[word.item];
    if (number == kNone) {
      number = static_cast<std::uint32_t>(starts_.size() - 1);
      units_.insert(units_.end(), word.text, word.text + word.length);
      starts_.push_back(static_cast<std::uint32_t>(units_.size()));
    }
    return {number, word.length, word.offset, word.gap, word.stopWord};
  }
  std::u16string_view Word(std::uint32_t number) const {
    return {units_.data() + starts_[number], starts_[number + 1] - starts_[number]};
  }

 private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};
  std::vector<std::uint32_t> numberOf_;  // by streamed item
  std::vector<char16_t> units_;
  std::vector<std::uint32_t> starts_ = {0};  // word n is units_[starts_[n] .. starts_[n + 1])
};

}  // namespace glossomat::phrases
