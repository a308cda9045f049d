/*
 * Checks how a wildcard pattern matches single words and how it then selects words of a text. The
 * text is cut into numbered words that share forms; a pattern marks the forms it matches, directly
 * or through their lemmas, and the marked forms are turned back into word numbers.
 */
#include "glossomat/concordance/word_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glossomat::concordance::FormsMatching;
using glossomat::concordance::FormsOfLemmasMatching;
using glossomat::concordance::OccurrencesOf;
using glossomat::concordance::TextWords;
using glossomat::concordance::WordPattern;

struct Match {
  const char16_t* pattern;
  const char16_t* word;  // folded, as the text's forms are
  bool matches;
};

// A star may stand for nothing, as окн* takes окн, while a question mark needs exactly one letter.
// Matching *аб against ааб has to back up: with the star empty, а fits the first а but б meets the
// second, so the star must take one letter.
const Match kMatches[] = {
    {u"окн*", u"окно", true},     {u"окн*", u"окн", true},   {u"окн*", u"кно", false},
    {u"*ость", u"радость", true}, {u"*ость", u"ость", true}, {u"*ость", u"радости", false},
    {u"?ом", u"дом", true},       {u"?ом", u"ом", false},    {u"?ом", u"домом", false},
    {u"ОКН*", u"окно", true},     {u"Ёж", u"ёж", true},      {u"ёж", u"еж", false},
    {u"*о*о*", u"молоко", true},  {u"*о*о*", u"мол", false}, {u"*аб", u"ааб", true},
    {u"д**м", u"дом", true},      {u"*", u"я", true},        {u"дом", u"дома", false},
    {u"?", u"", false},           {u"дом.", u"дом", false},  {u"*ом?", u"домой", false},
};

TEST(WordPattern, MatchesWholeFoldedWords) {
  for (const Match& row : kMatches) {
    const std::u16string pattern = row.pattern;
    const std::u16string word = row.word;
    EXPECT_EQ(WordPattern(pattern).Matches(word), row.matches) << "pattern #" << (&row - kMatches);
  }
}

TEST(WordPattern, PicksTheTextsFormsAndTheirOccurrences) {
  const TextWords words(u"Окно, окна; ОКНАМИ окн. Кино окно!");
  const std::vector<bool> chosen = FormsMatching(words, WordPattern(u"окн*"));
  std::vector<std::u16string> forms;
  for (std::uint32_t form = 0; form < words.FormCount(); ++form) {
    if (chosen[form]) forms.emplace_back(words.Form(form));
  }
  EXPECT_EQ(forms, (std::vector<std::u16string>{u"окно", u"окна", u"окнами", u"окн"}));
  // Кино, word 4, is left out, and окно gives both 0 and 5 because one marked form brings in each
  // place it stands.
  EXPECT_EQ(OccurrencesOf(words, chosen), (std::vector<std::uint32_t>{0, 1, 2, 3, 5}));
  // Without wildcards the form is looked up, not matched against every form.
  EXPECT_EQ(OccurrencesOf(words, FormsMatching(words, WordPattern(u"ОКНО"))),
            (std::vector<std::uint32_t>{0, 5}));
  EXPECT_TRUE(OccurrencesOf(words, FormsMatching(words, WordPattern(u"дверь"))).empty());
}

TEST(WordPattern, ALemmaNamesAllItsForms) {
  const TextWords words(u"Окно, окна, окнами; кино");
  // Only forms that begin with окн get a lemma here, so the pattern окно also reaches окна and
  // окнами, which it would not match by their letters.
  const auto lemmaOf = [](std::u16string_view form) -> std::u16string {
    return form.starts_with(u"окн") ? u"окно" : u"";
  };
  EXPECT_EQ(OccurrencesOf(words, FormsOfLemmasMatching(words, WordPattern(u"окно"), lemmaOf)),
            (std::vector<std::uint32_t>{0, 1, 2}));
  // A form without a lemma stands for itself.
  EXPECT_EQ(OccurrencesOf(words, FormsOfLemmasMatching(words, WordPattern(u"кин?"), lemmaOf)),
            (std::vector<std::uint32_t>{3}));
}

}  // namespace
