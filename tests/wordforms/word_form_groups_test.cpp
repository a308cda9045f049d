/*
 * Checks how counted word forms merge into groups and how the stemmer's group key depends on the
 * alphabet. The grouping tests compare whole lists, so the order, the shown form and the total all
 * count. The stemmer test compares keys only with each other, which leaves the stems themselves
 * free to change.
 */
#include "glossomat/wordforms/word_form_groups.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "glossomat/wordforms/word_stemmer.h"

namespace glossomat {
namespace {

using Words = std::vector<CountedWord>;

// The first form fixes a group's place, the most frequent one its label: `run` 1, `кот` 5,
// `running` 9 gives `running` 10 ahead of `кот`.
TEST(WordFormGroups, GroupsShowTheMostFrequentFormWithTheGroupTotal) {
  struct Case {
    const char* name;
    Words forms;  // in order of first appearance
    Words groups;
  };
  const Case cases[] = {
      {"Russian and English forms",
       {{u"кошки", 1},
        {u"кошка", 2},
        {u"кошку", 1},
        {u"собака", 1},
        {u"собаки", 1},
        {u"dogs", 1},
        {u"dog", 1},
        {u"running", 1}},
       {{u"кошка", 4}, {u"собака", 2}, {u"dogs", 2}, {u"running", 1}}},
      {"on a tie the form seen first stays", {{u"dog", 2}, {u"dogs", 2}}, {{u"dog", 4}}},
      {"a later, more frequent form is shown", {{u"dogs", 1}, {u"dog", 3}}, {{u"dog", 4}}},
      {"groups keep the order of their first form",
       {{u"run", 1}, {u"кот", 5}, {u"running", 9}},
       {{u"running", 10}, {u"кот", 5}}},
      {"a word with a Cyrillic letter never joins an English group",
       {{u"dogи", 1}, {u"dogs", 1}},
       {{u"dogи", 1}, {u"dogs", 1}}},
      {"no words", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GroupWordForms(c.forms), c.groups);
  }
}

// The total is 2 * (2^31 - 1) + 2 = 2^32, which would wrap to 0 in 32 bits.
TEST(WordFormGroups, GroupTotalsGoPastThe32BitRange) {
  constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
  const Words forms = {{u"кошка", kMax32}, {u"кошки", kMax32}, {u"кошку", 2}};
  EXPECT_EQ(GroupWordForms(forms), (Words{{u"кошка", 2 * kMax32 + 2}}));
}

TEST(WordStemmer, ChoosesTheStemmerByCyrillicLetters) {
  WordStemmer stemmer;
  EXPECT_TRUE(WordStemmer::HasCyrillicLetter(u"webсервер"));
  EXPECT_FALSE(WordStemmer::HasCyrillicLetter(u"café"));
  // The English stemmer would leave the Cyrillic letters of a mixed word alone.
  EXPECT_EQ(stemmer.GroupKey(u"webсерверы"), stemmer.GroupKey(u"webсервер"));
  // Both reduce to one stem, so different endings must meet in the same key.
  EXPECT_EQ(stemmer.GroupKey(u"connected"), stemmer.GroupKey(u"connection"));
  EXPECT_NE(stemmer.GroupKey(u"кошка"), stemmer.GroupKey(u"собака"));
}

}  // namespace
}  // namespace glossomat
