#include <gtest/gtest.h>

#include "glossomat/line_count.h"

namespace glossomat {
namespace {

TEST(InputLineCount, CountsCrLfLines) {
  const std::pair<std::u16string_view, std::int32_t> cases[] = {
      {u"", 0},
      {u"Мама мыла раму.", 1},
      {u"ab\r\n", 1},
      {u"ab\r\ncd", 2},
      {u"ab\r\n\r\n", 2},
      {u"\r\n", 1},
      {u"a\nb\rc", 1},  // a lone LF or CR is no line break
      {u"\r\n\r\n\r\nx", 4},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(InputLineCount(text), lines);
}

}  // namespace
}  // namespace glossomat
