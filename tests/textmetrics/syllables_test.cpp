#include "glossomat/textmetrics/syllables.h"

#include <gtest/gtest.h>

#include <string>

#include "glossomat/textmetrics/language.h"

namespace glossomat::textmetrics {
namespace {

struct SyllableCase {
  std::u16string word;
  std::int32_t syllables;
};

TEST(Syllables, RussianVowelsAndLatinVowelRunsLessASilentE) {
  const SyllableCase cases[] = {
      {u"мама", 2},  {u"ЁЖИК", 2},  {u"привет", 2}, {u"вздр", 1},   // no vowel: still one
      {u"вьюга", 2}, {u"hello", 2}, {u"make", 1},   {u"table", 2},  // "le" keeps its e
      {u"the", 1},                                                  // one run only
      {u"queue", 1},                                                // e after a vowel
      {u"free", 1},  {u"time", 1},  {u"TIME", 1},   {u"rhythm", 1}, {u"beautiful", 3},
      {u"e", 1},     {u"x", 1},     {u"smile", 2},  {u"create", 1},  // "ea" and "e" runs
      {u"моdel", 2},  // Russian and Latin vowels add up
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(SyllablesOf(cases[i].word), cases[i].syllables) << "case " << i;
  }
}

TEST(Language, RussianUnlessLatinLettersOutnumberRussianOnes) {
  EXPECT_EQ(LanguageOf(0, 0, 0), Language::kNone);
  EXPECT_EQ(LanguageOf(10, 5, 5), Language::kRussian);
  EXPECT_EQ(LanguageOf(10, 4, 6), Language::kEnglish);
  EXPECT_EQ(LanguageOf(3, 0, 0), Language::kRussian);  // Greek only: no Latin letter outnumbers
  EXPECT_EQ(LanguageCode(Language::kRussian), "ru");
  EXPECT_EQ(LanguageCode(Language::kEnglish), "en");
  EXPECT_EQ(LanguageCode(Language::kNone), "");
}

}  // namespace
}  // namespace glossomat::textmetrics
