#pragma once

#include <cstdint>
#include <string_view>

namespace glossomat {

// The number of lines of an editor text whose line breaks are CR LF: every
// CR LF ends a line and a final CR LF begins no further line, so an empty text
// has 0 lines and "ab\r\n" has 1. A lone CR or LF is not a line break.
std::int32_t InputLineCount(std::u16string_view text);

}  // namespace glossomat
