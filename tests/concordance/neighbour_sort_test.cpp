#include "glossomat/concordance/neighbour_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glossomat/concordance/word_pattern.h"

namespace {

using glossomat::concordance::FormsMatching;
using glossomat::concordance::OccurrencesOf;
using glossomat::concordance::SortKey;
using glossomat::concordance::SortKeyFromName;
using glossomat::concordance::SortOccurrences;
using glossomat::concordance::TextWords;
using glossomat::concordance::WordPattern;

// Words 0 .. 12; the six occurrences of «окно», A .. F, are words 0, 3, 5,
// 8, 10 and 12: the first and the last stand at the text's edges.
constexpr char16_t kText[] = u"Окно, ёж! Ель окно. Zoo окно ежа; Ежа окно.\r\nЯма окно ёж окно";

struct Sorted {
  const char* key;
  const char* order;  // the occurrences A .. F in the sorted order
};

// Worked by hand, each with the words that decide it:
const Sorted kSorted[] = {
    {"text", "ABCDEF"},
    // 1L: A past the edge, F ёж, D Ежа, B ель, E яма, C zoo (Latin last).
    {"1L", "AFDBEC"},
    // 2L: A edge, B ёж, D ежа; C, E, F have окно, then 3L: E ежа < C ель < F яма.
    {"2L", "ABDECF"},
    // 3L: A edge, E Ежа, C ель; B, D have окно, then 4L: B edge < D zoo; F яма.
    {"3L", "AECBDF"},
    // 1R: F edge; A and E ёж, then 2R: A ель < E окно; C ежа, D яма, B zoo.
    {"1R", "FAECDB"},
    // 2R: F edge, C Ежа, A ель; B, D, E have окно, then 3R: E edge < D ёж < B ежа.
    {"2R", "FCAEDB"},
    // 3R: E and F past the edge alike at every level, so in text order; D ёж,
    // B ежа; A and C have окно, then 4R: C яма < A zoo.
    {"3R", "EFDBCA"},
};

TEST(NeighbourSort, SortsByEachKeyThenTheNextWord) {
  const TextWords words(kText);
  const std::vector<std::uint32_t> inText =
      OccurrencesOf(words, FormsMatching(words, WordPattern(u"окно")));
  ASSERT_EQ(inText, (std::vector<std::uint32_t>{0, 3, 5, 8, 10, 12}));
  for (const Sorted& row : kSorted) {
    const std::optional<SortKey> key = SortKeyFromName(row.key);
    ASSERT_TRUE(key) << row.key;
    std::vector<std::uint32_t> lines = inText;
    std::reverse(lines.begin(), lines.end());  // the sort must not lean on the order given
    SortOccurrences(words, *key, lines);
    std::string order;
    for (const std::uint32_t word : lines) {
      const auto at = std::find(inText.begin(), inText.end(), word) - inText.begin();
      order += static_cast<char>('A' + at);
    }
    EXPECT_EQ(order, row.order) << row.key;
  }
}

TEST(NeighbourSort, KnowsOnlyItsKeysNames) {
  for (const char* name : {"", "1l", "4L", "L1", "TEXT"})
    EXPECT_FALSE(SortKeyFromName(name)) << name;
}

}  // namespace
