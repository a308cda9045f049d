#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "glossomat/engine/engine.h"
#include "literal_model.h"

namespace glossomat {
namespace {

std::vector<std::u16string> OrderedLines(std::u16string_view text) {
  TWordFreqList table;
  AnalyzeText(text, table, [](int) {});
  table.OrderByCount([](int) {});
  return table.RenderLines();
}

TEST(WordFreqList, OrdersByCountValueKeepingFirstAppearanceForTies) {
  EXPECT_EQ(OrderedLines(u"кот кот кот дом"),
            (std::vector<std::u16string>{u"кот - 3", u"дом - 1"}));
  EXPECT_EQ(OrderedLines(u"b a b a"), (std::vector<std::u16string>{u"b - 2", u"a - 2"}));
  EXPECT_EQ(OrderedLines(u"Кот кот École école"),
            (std::vector<std::u16string>{u"кот - 2", u"École - 1", u"école - 1"}));

  // Counts 10, 9, 2, 1 for words first seen in that order: numbers, not texts.
  TWordFreqList table;
  const std::pair<std::u16string_view, int> counts[] = {
      {u"ten", 10}, {u"nine", 9}, {u"two", 2}, {u"one", 1}};
  for (const auto& [word, count] : counts) table.RecordWord(word);
  for (const auto& [word, count] : counts) {
    for (int i = 1; i < count; ++i) table.RecordWord(word);
  }
  table.OrderByCount([](int) {});
  EXPECT_EQ(table.RenderLines(),
            (std::vector<std::u16string>{u"ten - 10", u"nine - 9", u"two - 2", u"one - 1"}));
}

// Counts around 65,535, where the ordering stops giving each count a
// bucket of its own and sorts the larger ones apart: ties still keep their
// first appearance on both sides.
TEST(WordFreqList, OrdersLargeCountsByValueKeepingFirstAppearanceForTies) {
  TWordFreqList table;
  const std::pair<std::u16string_view, int> counts[] = {
      {u"a", 65'534}, {u"b", 70'000}, {u"c", 65'535}, {u"d", 1},
      {u"e", 70'000}, {u"f", 65'536}, {u"g", 65'534}, {u"h", 131'072}};
  for (const auto& [word, count] : counts) table.RecordWord(word);
  for (const auto& [word, count] : counts) {
    for (int i = 1; i < count; ++i) table.RecordWord(word);
  }
  table.OrderByCount([](int) {});
  EXPECT_EQ(table.RenderLines(),
            (std::vector<std::u16string>{u"h - 131072", u"b - 70000", u"e - 70000", u"f - 65536",
                                         u"c - 65535", u"a - 65534", u"g - 65534", u"d - 1"}));
}

TEST(WordFreqList, EmptyTableRendersNothingAndReportsNoProgress) {
  TWordFreqList table;
  int calls = 0;
  table.OrderByCount([&](int) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(table.RenderLines().empty());
  EXPECT_EQ(table.Count(), 0);
}

std::vector<int> OrderingProgress(int entries) {
  TWordFreqList table;
  for (int i = 0; i < entries; ++i) {
    std::u16string word = u"w";
    for (char c : std::to_string(i)) word += static_cast<char16_t>(c);
    table.RecordWord(word);
  }
  std::vector<int> progress;
  table.OrderByCount([&](int percent) { progress.push_back(percent); });
  return progress;
}

// Each distinct value of the exchange sort's passes, once and in order.
TEST(WordFreqList, OrderingReportsEachPassPercentageOnce) {
  for (const int entries : {1, 2, 39, 199, 399, 5000}) {
    SCOPED_TRACE(entries);
    std::vector<int> passes;
    for (int pass = 0; pass < entries; ++pass) {
      passes.push_back(glossomat::testing::ModelPercent(pass, entries + 1));
    }
    EXPECT_EQ(OrderingProgress(entries), glossomat::testing::WithoutRepeats(passes));
  }
  const auto of39 = OrderingProgress(39);
  ASSERT_EQ(of39.size(), 39u);
  EXPECT_EQ(of39[1], 2);
  EXPECT_EQ(of39[23], 58);
  EXPECT_EQ(OrderingProgress(199).back(), 99);
  EXPECT_EQ(OrderingProgress(399).back(), 100);
}

TEST(WordFreqList, ManyDistinctWordsKeepTheirCounts) {
  TWordFreqList table;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 100'000; ++i) {
      if (round == 2 && i % 2 == 1) continue;
      std::u16string word = u"w";
      word += static_cast<char16_t>(0x4E00 + i % 20000);
      word += static_cast<char16_t>(0x4E00 + i / 20000);
      table.RecordWord(word);
    }
  }
  ASSERT_EQ(table.Count(), 100'000);
  table.OrderByCount([](int) {});
  const auto& entries = table.Entries();
  EXPECT_EQ(entries.front().count, 3);
  EXPECT_EQ(entries[49'999].count, 3);
  EXPECT_EQ(entries[50'000].count, 2);
  EXPECT_EQ(entries.back().count, 2);
  table.RecordWord(entries.front().word);  // the index still finds words after ordering
  EXPECT_EQ(table.Count(), 100'000);
  EXPECT_EQ(table.Entries().front().count, 4);
}

// A long list is ordered and written on several threads, each taking a
// chunk: the order and the lines must not depend on how many. Counts repeat
// (ties keep their order of first appearance across chunks) and a few pass
// the counting sort's last bucket.
TEST(WordFreqList, OrderingAndLinesOnThreadsMatchOneThread) {
  TWordFreqList table;
  std::vector<std::pair<std::u16string, std::int32_t>> expected;
  for (int i = 0; i < 140'000; ++i) {
    std::u16string word = u"слово";
    word += static_cast<char16_t>(0x4E00 + i % 20000);
    word += static_cast<char16_t>(0x4E00 + i / 20000);
    const std::int32_t count = i % 46'000 == 1 ? 70'000 + i % 3 : 1 + (i * 7919) % 7;
    for (std::int32_t k = 0; k < count; ++k) table.RecordWord(word);
    expected.emplace_back(word, count);
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::u16string> expectedLines;
  for (const auto& [word, count] : expected) {
    const std::string digits = std::to_string(count);
    expectedLines.push_back(word + u" - " + std::u16string(digits.begin(), digits.end()));
  }
  for (const unsigned threads : {1u, 2u, 3u, 8u, 0u}) {
    SCOPED_TRACE(threads);
    TWordFreqList ordered = table;
    ordered.OrderByCount([](int) {}, threads);
    const std::vector<std::u16string> lines = ordered.RenderLines(threads);
    ASSERT_EQ(lines.size(), expectedLines.size());
    const auto mismatch = std::mismatch(lines.begin(), lines.end(), expectedLines.begin());
    EXPECT_EQ(mismatch.first - lines.begin(), static_cast<std::ptrdiff_t>(lines.size()));
  }
}

// The numbers first .. first + count - 1 as words of four Latin letters
// (base 26), with a stop word after every tenth.
std::u16string NumberedWords(int first, int count) {
  std::u16string text;
  for (int i = first; i < first + count; ++i) {
    for (int digit = 0, rest = i; digit < 4; ++digit, rest /= 26) {
      text += static_cast<char16_t>(u'a' + rest % 26);
    }
    text += i % 10 == 0 ? u" и " : u" ";
  }
  return text;
}

std::map<std::u16string, std::int32_t> CountsOf(const TWordFreqList& table) {
  std::map<std::u16string, std::int32_t> counts;
  for (const auto& entry : table.Entries()) counts.emplace(entry.word, entry.count);
  return counts;
}

// Ordering frees the word index and the next pass builds it again: a text
// analysed into an ordered table counts as if both texts were one. Large
// enough for the index to live in blocks of its own, with stop words,
// which the index holds without entries.
TEST(WordFreqList, TextAnalysedIntoAnOrderedTableCountsAsOneWithTheFirst) {
  const std::u16string first = NumberedWords(0, 300'000);
  const std::u16string second = NumberedWords(200'000, 200'000);
  TWordFreqList table;
  AnalyzeText(first, table, [](int) {});
  table.OrderByCount([](int) {});
  const TTextStats secondStats = AnalyzeText(second, table, [](int) {});

  TWordFreqList together;
  AnalyzeText(first + u" " + second, together, [](int) {});
  EXPECT_EQ(table.Count(), 400'000);
  EXPECT_EQ(CountsOf(table), CountsOf(together));

  TWordFreqList alone;
  const TTextStats aloneStats = AnalyzeText(second, alone, [](int) {});
  EXPECT_EQ(secondStats.StopWordHits, aloneStats.StopWordHits);
  EXPECT_EQ(secondStats.StopWordHits, 20'000);
}

using WordCounts = std::vector<std::pair<std::u16string, std::int32_t>>;

// The entries in table order.
WordCounts ListOf(const TWordFreqList& table) {
  WordCounts list;
  for (const auto& entry : table.Entries()) list.emplace_back(entry.word, entry.count);
  return list;
}

// Analyses a text into a table that may hold texts before, as a corpus's does.
TTextStats AnalyzeInto(std::u16string_view text, TWordFreqList& table) {
  TextAnalyzer analyzer(table);
  analyzer.Feed(text);
  return analyzer.Finish();
}

// A text of a corpus that fails halfway is taken back out: the table lists
// what it did before, in the same order, and counts the next text as though
// the failed one had never come. The failed text grows the index past its
// size before, adds stop words and a word too long for an item's head.
TEST(WordFreqList, ATextTakenBackLeavesNothingOfItInTheTable) {
  // Its later words come twice, so that ordering it changes its order.
  const std::u16string first = NumberedWords(0, 3'000) + u" " + NumberedWords(2'000, 1'000);
  const std::u16string failed =
      NumberedWords(2'000, 300'000) + u" и " + std::u16string(40, u'я') + u" " + first;
  const std::u16string next = NumberedWords(2'500, 1'000) + u" " + NumberedWords(299'000, 2'000);
  enum class Before { kNothing, kFirst, kFirstOrdered };
  for (const Before before : {Before::kNothing, Before::kFirst, Before::kFirstOrdered}) {
    SCOPED_TRACE(static_cast<int>(before));
    // The same texts with no failure between them.
    TWordFreqList expected;
    if (before != Before::kNothing) AnalyzeInto(first, expected);
    if (before == Before::kFirstOrdered) expected.OrderByCount([](int) {});
    const WordCounts afterFirst = ListOf(expected);
    const TTextStats expectedStats = AnalyzeInto(next, expected);

    TWordFreqList table;
    if (before != Before::kNothing) AnalyzeInto(first, table);
    if (before == Before::kFirstOrdered) table.OrderByCount([](int) {});
    const TWordFreqList::TextMark mark = table.BeginText();
    AnalyzeInto(failed, table);
    table.TakeBackText(mark);
    EXPECT_EQ(ListOf(table), afterFirst);
    EXPECT_EQ(table.Empty(), before == Before::kNothing);

    table.BeginText();
    const TTextStats stats = AnalyzeInto(next, table);
    EXPECT_EQ(ListOf(table), ListOf(expected));
    EXPECT_EQ(stats.StopWordHits, expectedStats.StopWordHits);
    EXPECT_EQ(stats.StopWordHits, 300);
  }
}

// A text counted in a table of its own and added to the corpus's lists the
// same as one counted into it.
TEST(WordFreqList, AddedEntriesCountAsTheirTextAnalysedAfter) {
  const std::u16string first = NumberedWords(0, 3'000) + u" " + std::u16string(20, u'ж');
  const std::u16string second =
      std::u16string(20, u'ж') + u" " + NumberedWords(2'500, 100'000) + u" и и";
  TWordFreqList expected;
  AnalyzeInto(first, expected);
  AnalyzeInto(second, expected);

  TWordFreqList table;
  AnalyzeInto(first, table);
  TWordFreqList own;
  AnalyzeInto(second, own);
  table.AddEntries(own);
  EXPECT_EQ(ListOf(table), ListOf(expected));
  EXPECT_EQ(table.Count(), 102'500 + 1);
}

}  // namespace
}  // namespace glossomat
