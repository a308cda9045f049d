#include "glossomat/lemmas/lemmatizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glossomat::lemmas {
namespace {

const LemmaTable& Table() {
  static const LemmaTable table = LemmaTable::Open(GLOSSOMAT_LEMMA_TABLE);
  return table;
}

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | (unit >> 6));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (unit >> 12));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

// A form alone in its list: no other word sways an ambiguous one.
TEST(Lemmatizer, LemmaOfAFormAlone) {
  struct Case {
    std::u16string_view form;  // folded, as the analysis gives it
    std::u16string_view lemma;
    bool known;
  };
  const Case cases[] = {
      // Regular nouns, adjectives and verbs, -ся verbs.
      {u"кошки", u"кошка", true},
      {u"кошек", u"кошка", true},
      {u"кошкой", u"кошка", true},
      {u"столами", u"стол", true},
      {u"красивого", u"красивый", true},
      {u"красивыми", u"красивый", true},
      {u"читаю", u"читать", true},
      {u"читали", u"читать", true},
      {u"улыбнулась", u"улыбнуться", true},
      {u"смеются", u"смеяться", true},
      // ё and е: one lemma, shown with ё where the dictionary has it.
      {u"ёлки", u"ёлка", true},
      {u"елки", u"ёлка", true},
      {u"ребёнка", u"ребёнок", true},
      // Proper names, found with their first letter capital.
      {u"москвы", u"москва", true},
      {u"петербурге", u"петербург", true},
      // Our own table: suppletive and irregular forms.
      {u"шёл", u"идти", true},
      {u"шел", u"идти", true},
      {u"шла", u"идти", true},
      {u"шли", u"идти", true},
      {u"пошёл", u"пойти", true},
      {u"пошла", u"пойти", true},
      {u"люди", u"человек", true},
      {u"людей", u"человек", true},
      {u"дети", u"ребёнок", true},
      {u"детей", u"ребёнок", true},
      {u"хочу", u"хотеть", true},
      {u"хочет", u"хотеть", true},
      {u"хотят", u"хотеть", true},
      // Ambiguous forms alone: the form itself when it is a candidate,
      // else the dictionary's first.
      {u"сталь", u"сталь", true},
      {u"стали", u"сталь", true},
      // English: inflection only, never a prefix or a derivation.
      {u"cats", u"cat", true},
      {u"boxes", u"box", true},
      {u"walked", u"walk", true},
      {u"walking", u"walking", true},  // also a noun of its own
      {u"taller", u"tall", true},
      {u"under", u"under", true},
      {u"only", u"only", true},
      {u"unhappy", u"unhappy", true},
      {u"is", u"be", true},
      {u"was", u"be", true},
      {u"went", u"go", true},
      {u"children", u"child", true},
      {u"men", u"man", true},
      {u"thought", u"think", true},
      {u"has", u"have", true},
      {u"london", u"london", true},
      // Unknown words are their own lemma; a Cyrillic letter never meets
      // the English dictionary, nor a Latin word the Russian one.
      {u"кошкаа", u"кошкаа", false},
      {u"qwzx", u"qwzx", false},
      {u"catи", u"catи", false},
      {u"", u"", false},
  };
  for (const Case& c : cases) {
    Lemmatizer lemmatizer(Table());
    lemmatizer.Add(c.form, 1);
    EXPECT_EQ(Utf8(lemmatizer.LemmaOf(c.form)), Utf8(c.lemma)) << Utf8(c.form);
    EXPECT_EQ(lemmatizer.IsKnown(c.form), c.known) << Utf8(c.form);
  }
}

// An ambiguous form goes to the candidate the rest of the text supports.
TEST(Lemmatizer, AmbiguousFormsAreDecidedByTheList) {
  struct Case {
    const char* name;
    std::vector<WordCount> list;
    std::u16string_view form;
    std::u16string_view lemma;
  };
  const Case cases[] = {
      {"forms of стать outweigh сталь",
       {{u"стали", 2}, {u"стать", 1}, {u"станет", 1}, {u"стану", 1}},
       u"стали",
       u"стать"},
      {"forms of сталь outweigh стать",
       {{u"стали", 2}, {u"сталью", 3}, {u"сталь", 1}},
       u"стали",
       u"сталь"},
      {"мыла by мыть", {{u"мыла", 1}, {u"мыть", 1}, {u"мою", 2}}, u"мыла", u"мыть"},
      {"мыла by мыло", {{u"мыла", 1}, {u"мыло", 2}}, u"мыла", u"мыло"},
      {"walking by walk", {{u"walking", 1}, {u"walks", 2}}, u"walking", u"walk"},
      {"a form not in the list is decided by the list as well",
       {{u"сталью", 5}},
       u"стали",
       u"сталь"},
  };
  for (const Case& c : cases) {
    Lemmatizer lemmatizer(Table());
    for (const WordCount& word : c.list) lemmatizer.Add(word.word, word.count);
    EXPECT_EQ(Utf8(lemmatizer.LemmaOf(c.form)), Utf8(c.lemma)) << c.name;
  }
}

TEST(GroupByLemma, GroupsSumTheirFormsMostFrequentFirst) {
  const std::vector<WordCount> list = {
      {u"кошки", 3}, {u"дом", 2}, {u"кошка", 1}, {u"кошкой", 5}, {u"ыыы", 4}, {u"дома", 2},
  };
  const LemmaGroups grouped = GroupByLemma(Table(), list);
  struct Expected {
    std::u16string_view lemma;
    std::int64_t count;
    bool unknown;
    std::vector<std::uint32_t> forms;
  };
  const std::vector<Expected> expected = {
      {u"кошка", 9, false, {3, 0, 2}},
      {u"дом", 4, false, {1, 5}},
      {u"ыыы", 4, true, {4}},
  };
  ASSERT_EQ(grouped.groups.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const LemmaGroup& group = grouped.groups[i];
    EXPECT_EQ(Utf8(group.lemma), Utf8(expected[i].lemma));
    EXPECT_EQ(group.count, expected[i].count);
    EXPECT_EQ(group.unknown, expected[i].unknown);
    const auto forms = grouped.FormsOf(group);
    EXPECT_EQ(std::vector<std::uint32_t>(forms.begin(), forms.end()), expected[i].forms);
  }
  EXPECT_TRUE(GroupByLemma(Table(), {}).groups.empty());
}

// Without the forms the groups are the same, unknown forms among known ones
// each its own group in list order.
TEST(GroupByLemma, WithoutFormsTheGroupsAreTheSame) {
  const std::vector<WordCount> list = {
      {u"жжж", 1},   {u"кошки", 3}, {u"ыыы", 4},  {u"дом", 2},
      {u"кошка", 1}, {u"ццц", 6},   {u"дома", 2},
  };
  const LemmaGroups with = GroupByLemma(Table(), list);
  const LemmaGroups without = GroupByLemma(Table(), list, false);
  const std::vector<std::u16string_view> lemmas = {u"жжж", u"кошка", u"ыыы", u"дом", u"ццц"};
  ASSERT_EQ(with.groups.size(), lemmas.size());
  ASSERT_EQ(without.groups.size(), lemmas.size());
  EXPECT_TRUE(without.forms.empty());
  for (std::size_t i = 0; i < lemmas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Utf8(with.groups[i].lemma), Utf8(lemmas[i]));
    EXPECT_EQ(Utf8(without.groups[i].lemma), Utf8(lemmas[i]));
    EXPECT_EQ(without.groups[i].count, with.groups[i].count);
    EXPECT_EQ(without.groups[i].unknown, with.groups[i].unknown);
    EXPECT_EQ(without.groups[i].formCount, with.groups[i].formCount);
  }
  EXPECT_EQ(with.groups[4].count, 6);
  EXPECT_EQ(std::vector<std::uint32_t>(with.forms.begin(), with.forms.end()),
            (std::vector<std::uint32_t>{0, 1, 4, 2, 3, 6, 5}));
}

}  // namespace
}  // namespace glossomat::lemmas
