#include "glossomat/line_count.h"

namespace glossomat {

std::int32_t InputLineCount(std::u16string_view text) {
  if (text.empty()) return 0;
  std::int32_t lineBreaks = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'\r' && text[i + 1] == u'\n') ++lineBreaks;
  }
  const bool endsWithLineBreak = text.ends_with(u"\r\n");
  return endsWithLineBreak ? lineBreaks : lineBreaks + 1;
}

}  // namespace glossomat
