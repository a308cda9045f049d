#pragma once

#include <cstdint>
#include <string_view>

namespace glossomat {

// The line rule: every CR LF ends a line and a final CR LF begins no further
// line, so an empty text has 0 lines and "ab\r\n" has 1. A lone CR or LF is
// not a line break. From what a text holds: whether it is empty, how many
// CR LF it has and whether it ends with one.
constexpr std::int32_t LinesOf(bool empty, std::int32_t lineBreaks, bool endsWithLineBreak) {
  if (empty) return 0;
  return endsWithLineBreak ? lineBreaks : lineBreaks + 1;
}

// The number of lines of an editor text whose line breaks are CR LF, by the
// rule of LinesOf.
std::int32_t InputLineCount(std::u16string_view text);

}  // namespace glossomat
