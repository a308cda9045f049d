/*
 * Measures and writes one line: word, separator, decimal count. The two functions must agree unit
 * for unit, because the writer checks no bounds and relies on room measured beforehand.
 */
#include "glossomat/engine/frequency_line.h"

#include <algorithm>

#include "number_text.h"

namespace glossomat {

std::size_t FrequencyLineUnits(std::u16string_view word, std::int64_t count) {
  char16_t buffer[kDecimalUnits];
  return word.size() + kCountSeparator.size() + Decimal(count, buffer).size();
}

// Adds no terminator; the returned position is just past the last digit.
char16_t* WriteFrequencyLine(std::u16string_view word, std::int64_t count, char16_t* at) {
  char16_t buffer[kDecimalUnits];
  const std::u16string_view digits = Decimal(count, buffer);
  at = std::copy(word.begin(), word.end(), at);
  at = std::copy(kCountSeparator.begin(), kCountSeparator.end(), at);
  return std::copy(digits.begin(), digits.end(), at);
}

}  // namespace glossomat
