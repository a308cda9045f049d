#include "glossomat/concordance/collocates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glossomat/concordance/word_pattern.h"

namespace {

using glossomat::concordance::Collocate;
using glossomat::concordance::CollocateOptions;
using glossomat::concordance::CollocatesOf;
using glossomat::concordance::FormsMatching;
using glossomat::concordance::OccurrencesOf;
using glossomat::concordance::TextWords;
using glossomat::concordance::WordPattern;

// 27 words in 7 sentences; «кот» is words 0, 3, 7 and 13, «кота» another form.
constexpr char16_t kText[] =
    u"Кот спит. Чёрный кот спит на окне. Кот и пёс спят. Пёс спит, кот ест. "
    u"Мама кормит кота. Дождь идёт весь день и вечер. Солнце светит ярко.";
const std::vector<std::int32_t> kSentences = {2, 5, 4, 4, 3, 6, 3};

struct Expected {
  const char16_t* collocate;
  std::int32_t observed, frequency;
  double expected, mi, tScore;
};

struct Case {
  const char* name;
  CollocateOptions options;
  std::vector<Expected> rows;  // in the order given
};

// Worked by hand with N = 27, f(кот) = 4, E = 4 · f · span / 27,
// MI = log2(O / E), t = (O − E) / √O.
const Case kCases[] = {
    // One word each side: спит after 0 and 3 and before 13 (O 3, f 3); ест,
    // чёрный, и once each, left out at the default minimum of 2.
    {"span 1, 1", {1, 1, 2}, {{u"спит", 3, 3, 24.0 / 27, 1.7549, 1.2189}}},
    // The same with one-off pairs: ties of t-score and O in collation order.
    {"span 1, 1, minimum 1",
     {1, 1, 1},
     {{u"спит", 3, 3, 24.0 / 27, 1.7549, 1.2189},
      {u"ест", 1, 1, 8.0 / 27, 1.7549, 0.7037},
      {u"чёрный", 1, 1, 8.0 / 27, 1.7549, 0.7037},
      {u"и", 1, 2, 16.0 / 27, 0.7549, 0.4074}}},
    // Five each side reach the whole sentence but never past it: without the
    // sentences, «спит» of word 1 and «чёрный» would each count twice.
    {"span 5, 5",
     {5, 5, 2},
     {{u"пёс", 2, 2, 80.0 / 27, -0.5670, -0.6809}, {u"спит", 3, 3, 120.0 / 27, -0.5670, -0.8340}}},
    // One word to the left alone: чёрный before 3, спит before 13; 0 and 7
    // start their sentences.
    {"one to the left",
     {1, 0, 1},
     {{u"чёрный", 1, 1, 4.0 / 27, 2.7549, 0.8519}, {u"спит", 1, 3, 12.0 / 27, 1.1699, 0.5556}}},
};

TEST(Collocates, CountsAndScoresAsWorkedByHand) {
  const TextWords words(kText);
  ASSERT_EQ(words.Count(), 27u);
  const std::vector<std::uint32_t> node =
      OccurrencesOf(words, FormsMatching(words, WordPattern(u"кот")));
  ASSERT_EQ(node, (std::vector<std::uint32_t>{0, 3, 7, 13}));
  for (const Case& row : kCases) {
    const std::vector<Collocate> found = CollocatesOf(words, kSentences, node, row.options);
    ASSERT_EQ(found.size(), row.rows.size()) << row.name;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Expected& want = row.rows[i];
      EXPECT_EQ(words.Form(found[i].form), std::u16string(want.collocate)) << row.name << " " << i;
      EXPECT_EQ(found[i].observed, want.observed) << row.name << " " << i;
      EXPECT_EQ(found[i].frequency, want.frequency) << row.name << " " << i;
      EXPECT_NEAR(found[i].expected, want.expected, 1e-9) << row.name << " " << i;
      EXPECT_NEAR(found[i].mi, want.mi, 5e-5) << row.name << " " << i;
      EXPECT_NEAR(found[i].tScore, want.tScore, 5e-5) << row.name << " " << i;
    }
  }
}

TEST(Collocates, NoNodeNoCollocates) {
  const TextWords words(kText);
  EXPECT_TRUE(CollocatesOf(words, kSentences, {}, {}).empty());
}

}  // namespace
