// Numbers and counted nouns in the window's Russian.
#include <gtest/gtest.h>

#include "glossomat/reports/russian_numbers.h"

namespace {

// `expected` is the whole output of CountOf, so the number's digit grouping and the noun's form
// are checked together.
struct NounCase {
  qint64 count;
  const char16_t* expected;
};

// The last two digits are looked at before the last one: 11, 12, 14, 111 and 112 take «символов»,
// although 1, 2 and 4 ask for «символ» or «символа». From 1'000 on, a no-break space must part the
// thousands.
TEST(RussianNumbers, NounTakesTheFormItsNumberAsks) {
  const NounCase cases[] = {
      {0, u"0 символов"},
      {1, u"1 символ"},
      {2, u"2 символа"},
      {3, u"3 символа"},
      {4, u"4 символа"},
      {5, u"5 символов"},
      {11, u"11 символов"},
      {12, u"12 символов"},
      {14, u"14 символов"},
      {21, u"21 символ"},
      {22, u"22 символа"},
      {101, u"101 символ"},
      {111, u"111 символов"},
      {112, u"112 символов"},
      {1'000, u"1\u00A0000 символов"},
      {324'204, u"324\u00A0204 символа"},
      {1'000'001, u"1\u00A0000\u00A0001 символ"},
  };
  for (const NounCase& c : cases) {
    EXPECT_EQ(CountOf(c.count, russian::kCharacters), QString::fromUtf16(c.expected)) << c.count;
  }
  // The genitive after «не больше» has two forms.
  EXPECT_EQ(CountOf(21, russian::kCharactersGenitive), QStringLiteral("21 символа"));
  // After «не больше» the numbers 2 to 4 lose their own form: 3 takes «символов» here but
  // «символа» in the table above.
  EXPECT_EQ(CountOf(3, russian::kCharactersGenitive), QStringLiteral("3 символов"));
}

struct TextCase {
  QString shown, expected;
};

// Rounding comes before wording. -0.04 rounds to zero and must drop its minus; 0.999 carries into
// 1,00. 59.99 minutes become 60, shown as «1 ч» with no minutes, and 6'787.6 become 6'788 = 113 *
// 60 + 8. 0.01 would round to 0,0, so it gets words that keep it apart from a true zero.
TEST(RussianNumbers, DecimalsAndTimesReadAsInRussian) {
  const TextCase cases[] = {
      {GroupedNumber(9'211'405), QStringLiteral("9\u00A0211\u00A0405")},
      {GroupedNumber(-1'234), QStringLiteral("-1\u00A0234")},
      {GroupedNumber(999), QStringLiteral("999")},
      {RussianDecimal(10.44, 1), QStringLiteral("10,4")},
      {RussianDecimal(6'787.56, 1), QStringLiteral("6\u00A0787,6")},
      {RussianDecimal(-0.04, 1), QStringLiteral("0,0")},
      {RussianDecimal(-6.66, 1), QStringLiteral("-6,7")},
      {RussianDecimal(0.999, 2), QStringLiteral("1,00")},
      {RussianDecimal(42.857, 2), QStringLiteral("42,86")},
      {ReadingTime(0), QStringLiteral("0,0 мин")},
      {ReadingTime(0.01), QStringLiteral("меньше 0,1 мин")},
      {ReadingTime(6.84), QStringLiteral("6,8 мин")},
      {ReadingTime(59.99), QStringLiteral("1 ч")},
      {ReadingTime(113.2), QStringLiteral("1 ч 53 мин")},
      {ReadingTime(6'787.6), QStringLiteral("113 ч 8 мин")},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.shown, c.expected);
}

}  // namespace
