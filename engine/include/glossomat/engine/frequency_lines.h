// The frequency list's lines, all in one text: a line is a view into it, so
// that a list of many words costs a few allocations, not one a line, and
// long lists are written on several threads at once.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/base/large_array.h"

namespace glossomat {

class TWordFreqList;

class FrequencyLines {
 public:
  FrequencyLines() = default;
  // One line per entry of `table`, in table order: word, " - ", count; on
  // up to `threads` threads (0: one per core), a thread for each 1 Ki lines.
  FrequencyLines(const TWordFreqList& table, unsigned threads);

  std::size_t size() const { return starts_.size() == 0 ? 0 : starts_.size() - 1; }
  bool empty() const { return size() == 0; }
  std::u16string_view operator[](std::size_t i) const {
    return {text_.data() + starts_[i], starts_[i + 1] - starts_[i]};
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::u16string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::u16string_view;

    const_iterator() = default;
    const_iterator(const FrequencyLines* lines, std::size_t at) : lines_(lines), at_(at) {}
    std::u16string_view operator*() const { return (*lines_)[at_]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    const FrequencyLines* lines_ = nullptr;
    std::size_t at_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::u16string_view;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // Each line as a string of its own.
  operator std::vector<std::u16string>()
      const;  // NOLINT(google-explicit-constructor): tests compare lists
  friend bool operator==(const FrequencyLines& a, const FrequencyLines& b);
  friend bool operator==(const FrequencyLines& a, const std::vector<std::u16string>& b);

 private:
  LargeArray<char16_t> text_;
  LargeArray<std::size_t> starts_;  // line i is text_[starts_[i], starts_[i + 1])
};

}  // namespace glossomat
