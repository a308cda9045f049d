#pragma once

#include <cstdint>
#include <string>

namespace glossomat {

// A word of a frequency list with its count. The count is 64-bit because a
// list may sum many texts, each of which stays within the 32-bit range.
struct CountedWord {
  std::u16string word;
  std::int64_t count = 0;

  friend bool operator==(const CountedWord&, const CountedWord&) = default;
};

}  // namespace glossomat
