#include "glossomat/concordance/text_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glossomat::concordance::FormId;
using glossomat::concordance::TextWords;

// A word of its own for each number: letters from its digits.
std::u16string WordOf(int number) {
  std::u16string word;
  do {
    word.push_back(static_cast<char16_t>(u'а' + number % 32));
    number /= 32;
  } while (number > 0);
  return word;
}

TEST(TextWords, CutsFoldsAndNumbersTheFormsAsTheAnalysisDoes) {
  const TextWords words(u"Дом, ДОМ и дом-музей; snake_case при\u00ADмер Ёж ёж");
  std::vector<std::u16string> forms;
  std::vector<std::int32_t> counts;
  for (FormId form = 0; form < words.FormCount(); ++form) {
    forms.emplace_back(words.Form(form));
    counts.push_back(words.Frequency(form));
  }
  EXPECT_EQ(forms, (std::vector<std::u16string>{u"дом", u"и", u"музей", u"snake", u"case",
                                                u"при\u00ADмер", u"ёж"}));
  EXPECT_EQ(counts, (std::vector<std::int32_t>{3, 1, 1, 1, 1, 1, 2}));
  ASSERT_EQ(words.Count(), 10u);
  EXPECT_EQ(words.At(1).start, 5);
  EXPECT_EQ(words.At(1).length, 3);
  EXPECT_EQ(words.Find(u"ёж"), words.At(9).form);
  EXPECT_EQ(words.Find(u"Дом"), words.FormCount());  // forms are looked up folded
  EXPECT_EQ(words.Find(u"кот"), words.FormCount());
}

// Thousands of forms, each seen a known number of times: the table of forms
// grows many times while the words are read, and every form is still found.
TEST(TextWords, FindsEveryFormOfALargeVocabulary) {
  constexpr int kForms = 20'000;
  std::u16string text;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < kForms; ++i) {
      if (round == 0 || i % (round + 1) == 0) text += WordOf(i) + u' ';
    }
  }
  const TextWords words(text);
  ASSERT_EQ(words.FormCount(), static_cast<std::size_t>(kForms));
  for (int i = 0; i < kForms; ++i) {
    const FormId form = words.Find(WordOf(i));
    ASSERT_EQ(words.Form(form), WordOf(i)) << i;
    EXPECT_EQ(words.Frequency(form), 1 + (i % 2 == 0) + (i % 3 == 0)) << i;
  }
}

}  // namespace
