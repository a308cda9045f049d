#include <gtest/gtest.h>

#include <random>

#include "glossomat/engine/line_count.h"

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

// Long texts of CR, LF and letters, counted 8 or 16 code units at a time, against
// a count of one pair at a time: pairs at every offset, and across the steps.
TEST(InputLineCount, AgreesWithAPlainCountOnLongTexts) {
  std::mt19937 random(12);
  const char16_t units[] = {u'\r', u'\n', u'x'};
  for (int round = 0; round < 200; ++round) {
    std::u16string text(std::uniform_int_distribution<std::size_t>(0, 300)(random), u'x');
    for (char16_t& c : text) c = units[std::uniform_int_distribution<int>(0, 2)(random)];
    std::int32_t pairs = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
      pairs += text[i] == u'\r' && text[i + 1] == u'\n';
    const std::int32_t expected = text.empty() ? 0 : text.ends_with(u"\r\n") ? pairs : pairs + 1;
    ASSERT_EQ(InputLineCount(text), expected);
  }
}

}  // namespace
}  // namespace glossomat
