// One line of a frequency list, «word - count», as the window's list, its
// copies and the command line's text output write it: the one place that
// knows its form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace glossomat {

// What parts the word from its count.
inline constexpr std::u16string_view kCountSeparator = u" - ";

// The line's length in UTF-16 code units, without a line break.
std::size_t FrequencyLineUnits(std::u16string_view word, std::int64_t count);
// Writes the line, FrequencyLineUnits(word, count) units, at `at`; returns
// where it ends.
char16_t* WriteFrequencyLine(std::u16string_view word, std::int64_t count, char16_t* at);

}  // namespace glossomat
