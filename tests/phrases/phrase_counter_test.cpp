/*
 * Checks the counting of two- and three-word phrases against results worked out by hand. The
 * shared cases run once with the whole text given to CountPhrases and once fed in parts to a
 * PhraseCounter, whose Finish yields the table after the last Feed. Further tests sort tables, add
 * them up, group words under keys and look a phrase up in its text. Tables are compared as lists
 * in their own order, so a wrong order fails as a wrong count does.
 */
#include "glossomat/phrases/phrase_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace glossomat::phrases {
namespace {

using Listed = std::vector<std::pair<std::u16string, std::int64_t>>;

// Copies the phrases into strings of its own, so a list taken before a table is sorted, or from a
// temporary table, stays valid.
Listed ListOf(const PhraseTable& table) {
  Listed listed;
  for (std::size_t i = 0; i < table.Count(); ++i) {
    listed.emplace_back(std::u16string(table.At(i).phrase), table.At(i).count);
  }
  return listed;
}

struct PhraseCase {
  const char* name;
  std::u16string text;
  int words;
  Listed expected;  // in order of first appearance
};

// A stop word bars a phrase only at its edges. In "окна в москве и окна в москве" the three-word
// runs "в москве и" and "и окна в" drop out, which leaves "окна в москве" twice and "москве и
// окна" once.
const PhraseCase kPhraseCases[] = {
    {"comma_breaks", u"Пластиковые окна, пластиковые окна.", 2, {{u"пластиковые окна", 2}}},
    {"hyphen_breaks", u"кто-то пришёл домой", 2, {{u"пришёл домой", 1}}},
    {"line_break_ends_the_sentence",
     u"купить окна\r\nв москве дёшево",
     2,
     {{u"купить окна", 1}, {u"москве дёшево", 1}}},
    {"full_stop_breaks",
     u"Купил окна. Окна хорошие",
     2,
     {{u"купил окна", 1}, {u"окна хорошие", 1}}},
    {"capitals_and_yo_fold",
     u"Ёлка Зелёная ёлка зелёная",
     2,
     {{u"ёлка зелёная", 2}, {u"зелёная ёлка", 1}}},
    {"latin_folds", u"Big Data big data", 2, {{u"big data", 2}, {u"data big", 1}}},
    {"no_break_space_and_tab_join",
     u"новые\u00A0окна\tдома",
     2,
     {{u"новые окна", 1}, {u"окна дома", 1}}},
    {"digit_breaks", u"окна 2 двери", 2, {}},
    {"quotation_marks_break", u"«окна» двери и «окна» двери", 2, {}},
    {"stop_words_at_the_edges_leave_pairs_out", u"окна в москве и окна в москве", 2, {}},
    {"stop_word_inside_stays",
     u"окна в москве и окна в москве",
     3,
     {{u"окна в москве", 2}, {u"москве и окна", 1}}},
    {"three_words_over_a_comma", u"купить окна в москве, купить окна", 3, {{u"окна в москве", 1}}},
    {"three_words_need_three", u"купить окна", 3, {}},
    {"soft_hyphen_stays_in_the_word", u"при\u00ADмер текста", 2, {{u"при\u00ADмер текста", 1}}},
    {"empty_text", u"", 2, {}},
    {"no_words", u"12, 34!", 3, {}},
    {"one_word", u"окна", 2, {}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PhraseCase.
void PrintTo(const PhraseCase& c, std::ostream* out) {
  *out << c.name;
}

class PhraseCases : public testing::TestWithParam<PhraseCase> {};

TEST_P(PhraseCases, CountsAsWorkedByHand) {
  const PhraseCase& c = GetParam();
  EXPECT_EQ(ListOf(CountPhrases(c.text, c.words, StopWordSet::BuiltIn())), c.expected);
}

TEST_P(PhraseCases, GivenInPartsCountsTheSame) {
  // Cut at every unit: a word or a CR LF split between parts stays whole.
  const PhraseCase& c = GetParam();
  PhraseCounter counter(c.words, StopWordSet::BuiltIn());
  // The view points at the loop's own variable, which is gone by the next turn, so the counter
  // cannot rely on a part's memory after Feed returns.
  for (const char16_t unit : c.text) counter.Feed(std::u16string_view(&unit, 1));
  EXPECT_EQ(ListOf(counter.Finish()), c.expected);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Phrases, PhraseCases, testing::ValuesIn(kPhraseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Phrases, OrderedByCountKeepsFirstAppearanceForEqualCounts) {
  PhraseTable table =
      CountPhrases(u"синий дом, красный дом, красный дом", 2, StopWordSet::BuiltIn());
  table.OrderByCount();
  EXPECT_EQ(ListOf(table), (Listed{{u"красный дом", 2}, {u"синий дом", 1}}));
}

TEST(Phrases, OrderedByCountAsAStableSortOrders) {
  // Counts above the number of phrases are sorted otherwise than small ones.
  const std::u16string texts[] = {
      u"красный дом, красный дом, красный дом, красный дом, синий дом, белый дом",
      u"синий дом, красный дом, красный дом, белый дом, белый дом, синий кот",
  };
  // The first text has three distinct phrases and a count of 4, above their number; the second has
  // four and no count above 2. Both hold equal counts, whose order must survive the sort.
  for (const std::u16string& text : texts) {
    PhraseTable table = CountPhrases(text, 2, StopWordSet::BuiltIn());
    Listed expected = ListOf(table);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    table.OrderByCount();
    EXPECT_EQ(ListOf(table), expected);
  }
}

TEST(Phrases, TablesAddUp) {
  PhraseTable total = CountPhrases(u"красный дом", 2, StopWordSet::BuiltIn());
  // A phrase already in the total keeps its place and gains the count, 1 + 1 = 2, while the new
  // one goes behind it.
  total.AddAll(CountPhrases(u"синий дом. Красный дом", 2, StopWordSet::BuiltIn()));
  EXPECT_EQ(ListOf(total), (Listed{{u"красный дом", 2}, {u"синий дом", 1}}));
}

TEST(Phrases, ManyDistinctPhrasesAreAllKept) {
  // Past the table's first growths: every phrase stays findable.
  std::u16string text;
  // The range а to я has 32 letters, as ё lies outside it, which makes 32 * 32 pairs. The comma
  // after each pair keeps the end of one from joining the start of the next.
  for (char16_t a = u'а'; a <= u'я'; ++a) {
    for (char16_t b = u'а'; b <= u'я'; ++b) {
      text += u"ко";
      text += a;
      text += u" до";
      text += b;
      text += u", ";
    }
  }
  text += u"коа доа";
  const PhraseTable table = CountPhrases(text, 2, StopWordSet::BuiltIn());
  ASSERT_EQ(table.Count(), 32U * 32U);
  EXPECT_EQ(table.At(0).phrase, u"коа доа");
  EXPECT_EQ(table.At(0).count, 2);
}

TEST(Phrases, NoStopWordsKeepsEveryPhrase) {
  // With the built-in stop words both pairs would drop out, since "в" stands at an edge of each.
  EXPECT_EQ(ListOf(CountPhrases(u"окна в москве", 2, StopWordSet())),
            (Listed{{u"окна в", 1}, {u"в москве", 1}}));
}

// Groups the forms it knows under one key, as lemmas do.
class KnownForms : public WordKeys {
 public:
  explicit KnownForms(std::map<std::u16string, std::u16string> keys) : keys_(std::move(keys)) {}
  // The result views either the map's string or the caller's own word, so it holds only while both
  // live. A word without an entry is its own key.
  std::u16string_view KeyOf(std::u16string_view folded) override {
    const auto found = keys_.find(std::u16string(folded));
    return found == keys_.end() ? folded : std::u16string_view(found->second);
  }

 private:
  std::map<std::u16string, std::u16string> keys_;
};

TEST(Phrases, KeysGroupTheFormsOfAPhrase) {
  KnownForms lemmas({{u"пластиковые", u"пластиковый"},
                     {u"пластиковых", u"пластиковый"},
                     {u"окна", u"окно"},
                     {u"окон", u"окно"}});
  EXPECT_EQ(ListOf(CountPhrases(u"Пластиковые окна. Нет пластиковых окон", 2,
                                StopWordSet::BuiltIn(), &lemmas)),
            (Listed{{u"пластиковый окно", 2}, {u"нет пластиковый", 1}}));
}

TEST(Phrases, RekeyedPhrasesThatAgreeAreOne) {
  KnownForms lemmas({{u"пластиковые", u"пластиковый"},
                     {u"пластиковых", u"пластиковый"},
                     {u"окна", u"окно"},
                     {u"окон", u"окно"}});
  PhraseTable forms = CountPhrases(u"Нет пластиковых окон. Пластиковые окна, пластиковые окна", 2,
                                   StopWordSet::BuiltIn());
  // Sorted, the table starts with "пластиковые окна" at 2, followed by "нет пластиковых" and
  // "пластиковых окон" at 1 each. Under the keys the first and last agree and add up to 3.
  forms.OrderByCount();
  EXPECT_EQ(ListOf(RekeyPhrases(forms, lemmas)),
            (Listed{{u"пластиковый окно", 3}, {u"нет пластиковый", 1}}));
}

TEST(Phrases, FindsWhereAPhraseLies) {
  const std::u16string text = u"Пластиковые окна, пластиковые\u00A0окна и окна";
  // Offsets and lengths count UTF-16 units: 11 letters, a space and 4 letters make 16, and the
  // comma and space after them put the second match at 18. The no-break space there matches the
  // plain space of the phrase.
  EXPECT_EQ(FindPhrase(text, 2, u"пластиковые окна", StopWordSet::BuiltIn()),
            (std::vector<PhraseSpan>{{0, 16}, {18, 16}}));
  EXPECT_TRUE(FindPhrase(text, 2, u"окна пластиковые", StopWordSet::BuiltIn()).empty());
}

TEST(Phrases, DensityIsPerCentOfTheWordsCovered) {
  // Three occurrences of two words cover 6 of 60 words, which is 10 per cent. A text of no words
  // gives 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(PhraseDensity(3, 2, 60), 10.0);
  EXPECT_DOUBLE_EQ(PhraseDensity(1, 3, 300), 1.0);
  EXPECT_DOUBLE_EQ(PhraseDensity(0, 2, 0), 0.0);
}

TEST(Phrases, OnlyTwoOrThreeWords) {
  EXPECT_THROW(PhraseCounter(1, StopWordSet::BuiltIn()), std::invalid_argument);
  EXPECT_THROW(PhraseCounter(4, StopWordSet::BuiltIn()), std::invalid_argument);
}

}  // namespace
}  // namespace glossomat::phrases
