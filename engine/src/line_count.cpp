/*
 * Derives the line count from the CR LF pairs; a lone CR or LF is not counted.
 */
#include "glossomat/engine/line_count.h"

#include "crlf_count.h"

namespace glossomat {

std::int32_t InputLineCount(std::u16string_view text) {
  if (text.empty()) return 0;
  const auto lineBreaks = static_cast<std::int32_t>(detail::CountCrLf(text.data(), text.size()));
  return LinesOf(false, lineBreaks, text.ends_with(u"\r\n"));
}

}  // namespace glossomat
