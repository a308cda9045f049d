#pragma once

#include <cstdint>
#include <string>

namespace glossomat {

// Appends the decimal text of a value: shortest digits, "-" for a negative one.
inline void AppendDecimal(std::u16string& text, std::int64_t value) {
  char16_t digits[20];
  int count = 0;
  std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  do {
    digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text += u'-';
  while (count > 0) text += digits[--count];
}

}  // namespace glossomat
