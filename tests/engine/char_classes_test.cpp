/*
 * Checks the predicates that sort single UTF-16 code units into classes, and the folding of
 * capitals to small letters. A table holds the edges of the ranges with the answers expected
 * there, while loops over all 65,536 units hold the rules that must be true everywhere, not just
 * at chosen points.
 */
#include <gtest/gtest.h>

#include "glossomat/engine/engine.h"

namespace glossomat {
namespace {

struct ClassCase {
  char16_t c;
  // The flags are not exclusive: Latin and Russian units are letters as well, while À, the soft
  // hyphen and U+0301 are letters of neither kind.
  bool letter, latin, russian, digit;
};

// Range bounds and the code units whose class is easy to get wrong.
constexpr ClassCase kClassCases[] = {
    {u'@', false, false, false, false},      {u'A', true, true, false, false},
    {u'Z', true, true, false, false},        {u'[', false, false, false, false},
    {u'_', false, false, false, false},      {u'`', false, false, false, false},
    {u'a', true, true, false, false},        {u'z', true, true, false, false},
    {u'{', false, false, false, false},      {u'\u007F', false, false, false, false},
    {u'\u0085', false, false, false, false}, {u'\u00A0', false, false, false, false},
    {u'«', false, false, false, false},      {u'»', false, false, false, false},
    {u'\u00AD', true, false, false, false},  {u'¿', false, false, false, false},
    {u'À', true, false, false, false},       {u'×', false, false, false, false},
    {u'ß', true, false, false, false},       {u'÷', false, false, false, false},
    {u'ÿ', true, false, false, false},       {u'\u0100', true, false, false, false},
    {u'\u0301', true, false, false, false},  {u'Ё', true, false, true, false},
    {u'\u040F', true, false, false, false},  {u'А', true, false, true, false},
    {u'я', true, false, true, false},        {u'\u0450', false, false, false, false},
    {u'ё', true, false, true, false},        {u'\u0452', false, false, false, false},
    {u'—', false, false, false, false},      {u'0', false, false, false, true},
    {u'9', false, false, false, true},       {u'/', false, false, false, false},
    {u':', false, false, false, false},      {char16_t{0xD83D}, false, false, false, false},
};

TEST(CharClasses, RangeBoundsAndSigns) {
  for (const ClassCase& expected : kClassCases) {
    // The cast prints the unit as a hexadecimal number, so a failure can be told even for units
    // that have no visible sign.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(expected.c));
    EXPECT_EQ(IsLetter(expected.c), expected.letter);
    EXPECT_EQ(IsLatin(expected.c), expected.latin);
    EXPECT_EQ(IsRussian(expected.c), expected.russian);
    EXPECT_EQ(IsDigit(expected.c), expected.digit);
  }
  EXPECT_TRUE(IsSpace(u' '));
  EXPECT_FALSE(IsSpace(u'\u00A0'));
  EXPECT_FALSE(IsSpace(u'\t'));
  EXPECT_TRUE(IsComma(u','));
  EXPECT_TRUE(IsFullStop(u'.'));
}

TEST(CharClasses, RussianAndLatinAreLettersAndDisjoint) {
  // The counter is wider than the unit: a char16_t would wrap from 0xFFFF to 0 and the loop would
  // never end.
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const auto unit = static_cast<char16_t>(c);
    if (IsRussian(unit) || IsLatin(unit)) {
      EXPECT_TRUE(IsLetter(unit)) << static_cast<int>(c);
    }
    EXPECT_FALSE(IsRussian(unit) && IsLatin(unit)) << static_cast<int>(c);
  }
}

TEST(CaseFolding, FoldsOnlyRussianAndLatinCapitals) {
  // Capitals outside the two alphabets stay, as É and Σ do, and so do the units next to the
  // ranges: @ before A, [ after Z and U+0400 before Ё.
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"ПРИВЕТ", u"привет"},   {u"Hello", u"hello"}, {u"ЁЖИК", u"ёжик"}, {u"ÉCOLE", u"École"},
      {u"\u01C4Σ", u"\u01C4Σ"}, {u"", u""},           {u"АЯ@[", u"ая@["}, {u"ё\u0400", u"ё\u0400"},
  };
  for (const auto& [word, folded] : cases) EXPECT_EQ(LowerCaseRuEn(word), folded);
}

// Folding must be stable: a word that is already folded can be folded again without turning into
// another word.
TEST(CaseFolding, EveryCodeUnitFoldsAtMostOnce) {
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const char16_t once = FoldRuEn(static_cast<char16_t>(c));
    EXPECT_EQ(FoldRuEn(once), once);
  }
}

}  // namespace
}  // namespace glossomat
