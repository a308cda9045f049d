#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glossomat {

// Room for the decimal text of any 64-bit value.
inline constexpr std::size_t kDecimalUnits = 20;

// The decimal text of a value, shortest digits, "-" for a negative one,
// written at the end of `buffer`; returns where it starts there.
inline std::u16string_view Decimal(std::int64_t value, char16_t (&buffer)[kDecimalUnits]) {
  char16_t* const end = buffer + kDecimalUnits;
  char16_t* begin = end;
  std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  do {
    *--begin = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--begin = u'-';
  return {begin, static_cast<std::size_t>(end - begin)};
}

// Appends the decimal text of a value.
inline void AppendDecimal(std::u16string& text, std::int64_t value) {
  char16_t buffer[kDecimalUnits];
  text += Decimal(value, buffer);
}

}  // namespace glossomat
