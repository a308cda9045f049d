#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "glossomat/engine.h"
#include "literal_model.h"

namespace glossomat {
namespace {

struct Analysis {
  TTextStats stats;
  std::vector<std::u16string> lines;  // in order of first appearance
  std::vector<int> progress;
};

Analysis Analyze(std::u16string_view text) {
  Analysis result;
  TWordFreqList table;
  result.stats = AnalyzeText(text, table, [&](int percent) { result.progress.push_back(percent); });
  result.lines = table.RenderLines();
  return result;
}

// Fields in declaration order: TotalChars, Spaces, CharsWithoutSpaces, Letters,
// RussianLetters, LatinLetters, Digits, Commas, FullStops, OtherChars, Words,
// DistinctWords, StopWordHits.
struct TextCase {
  const char* name;
  std::u16string_view text;
  TTextStats stats;
  std::vector<std::u16string> lines;
};

const TextCase kTextCases[] = {
    {"sentence",
     u"Мама мыла раму.",
     {15, 2, 13, 12, 12, 0, 0, 0, 1, 0, 3, 3, 0},
     {u"мама - 1", u"мыла - 1", u"раму - 1"}},
    {"stop words fold",
     u"И в лесу, и в поле",
     {18, 5, 13, 12, 12, 0, 0, 1, 0, 0, 6, 2, 4},
     {u"лесу - 1", u"поле - 1"}},
    {"one letter", u"x", {1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0}, {u"x - 1"}},
    {"digits split words",
     u"abc123def",
     {9, 0, 9, 6, 0, 6, 3, 0, 0, 0, 2, 2, 0},
     {u"abc - 1", u"def - 1"}},
    {"small yo is a Russian letter",
     u"ёлка",
     {4, 0, 4, 4, 4, 0, 0, 0, 0, 0, 1, 1, 0},
     {u"ёлка - 1"}},
    {"capital yo folds to small",
     u"ЁЛКА ёлка всё",
     {13, 2, 11, 11, 11, 0, 0, 0, 0, 0, 3, 2, 0},
     {u"ёлка - 2", u"всё - 1"}},
    {"underscore ends words",
     u"snake_case",
     {10, 0, 10, 9, 0, 9, 0, 0, 0, 1, 2, 2, 0},
     {u"snake - 1", u"case - 1"}},
    {"brackets are signs", u"a[1]", {4, 0, 4, 1, 0, 1, 1, 0, 0, 2, 1, 1, 0}, {u"a - 1"}},
    {"CR LF ends words",
     u"ab\r\ncd",
     {6, 0, 6, 4, 0, 4, 0, 0, 0, 2, 2, 2, 0},
     {u"ab - 1", u"cd - 1"}},
    {"only spaces", u"     ", {5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
    {"guillemets are signs", u"«дом»", {5, 0, 5, 3, 3, 0, 0, 0, 0, 2, 1, 1, 0}, {u"дом - 1"}},
    {"no-break space ends words",
     u"дом\u00A0кот",
     {7, 0, 7, 6, 6, 0, 0, 0, 0, 1, 2, 2, 0},
     {u"дом - 1", u"кот - 1"}},
    {"soft hyphen joins",
     u"при\u00ADмер",
     {7, 0, 7, 7, 6, 0, 0, 0, 0, 0, 1, 1, 0},
     {u"при\u00ADмер - 1"}},
    {"multiplication and division signs end words",
     u"a×b÷c",
     {5, 0, 5, 3, 0, 3, 0, 0, 0, 2, 3, 3, 0},
     {u"a - 1", u"b - 1", u"c - 1"}},
    {"combining accent joins",
     u"замо\u0301к",
     {6, 0, 6, 6, 5, 0, 0, 0, 0, 0, 1, 1, 0},
     {u"замо\u0301к - 1"}},
    {"dash and surrogates end words",
     u"ab—cd\U0001F600ef",
     {9, 0, 9, 6, 0, 6, 0, 0, 0, 3, 3, 3, 0},
     {u"ab - 1", u"cd - 1", u"ef - 1"}},
    {"stop words and digits only", u"и 12 В 3 ЭТО", {12, 4, 8, 5, 5, 0, 3, 0, 0, 0, 3, 0, 3}, {}},
    {"word at both ends", u"a.b", {3, 0, 3, 2, 0, 2, 0, 0, 1, 0, 2, 2, 0}, {u"a - 1", u"b - 1"}},
    {"unfolded capitals stay apart",
     u"École école Кот кот",
     {19, 3, 16, 16, 6, 8, 0, 0, 0, 0, 4, 3, 0},
     {u"École - 1", u"école - 1", u"кот - 2"}},
    {"empty", u"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
};

TEST(AnalyzeText, FiguresAndWordsOfTypicalAndTrickyTexts) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    const Analysis result = Analyze(c.text);
    EXPECT_EQ(result.stats, c.stats);
    EXPECT_EQ(result.lines, c.lines);
    std::vector<int> steps;
    for (std::size_t k = 0; k < c.text.size() + 3; ++k) {
      steps.push_back(ProgressPercent(static_cast<std::int64_t>(k),
                                      static_cast<std::int64_t>(c.text.size()) + 3));
    }
    EXPECT_EQ(result.progress, glossomat::testing::WithoutRepeats(steps));
  }
}

TEST(AnalyzeText, ProgressOfShortTexts) {
  EXPECT_EQ(Analyze(u"x").progress, (std::vector<int>{0, 25, 50, 75}));
  EXPECT_EQ(Analyze(u"     ").progress, (std::vector<int>{0, 12, 25, 38, 50, 62, 75, 88}));
  EXPECT_EQ(Analyze(u"").progress, (std::vector<int>{0, 33, 67}));
}

TEST(AnalyzeText, LastProgressReaches100FromLength197) {
  EXPECT_EQ(Analyze(std::u16string(196, u'a')).progress.back(), 99);
  EXPECT_EQ(Analyze(std::u16string(197, u'a')).progress.back(), 100);
  const auto tie = Analyze(std::u16string(37, u'a')).progress;  // 40 steps
  EXPECT_EQ(tie[1], 2);
  EXPECT_EQ(tie[23], 58);
  // 200 steps show each value twice or once: every value appears once.
  const auto halves = Analyze(std::u16string(197, u' ')).progress;
  std::vector<int> expected(101);
  for (int percent = 0; percent <= 100; ++percent)
    expected[static_cast<std::size_t>(percent)] = percent;
  EXPECT_EQ(halves, expected);
}

TEST(AnalyzeText, LongTextReportsEachPercentageOnce) {
  const std::u16string text(1'000'000, u'я');  // one word: the parts cannot split it
  for (const unsigned threads : {1u, 2u}) {
    std::vector<int> progress;
    TWordFreqList table;
    const TTextStats stats = AnalyzeText(
        text, table, [&](int percent) { progress.push_back(percent); }, StopWordSet::BuiltIn(),
        threads);
    EXPECT_EQ(stats.Words, 1);
    EXPECT_EQ(progress.size(), 101u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());
  }
}

TEST(AnalyzeText, OneHugeWord) {
  const std::u16string word(1'000'000, u'ж');
  const Analysis result = Analyze(word);
  EXPECT_EQ(result.stats.Words, 1);
  EXPECT_EQ(result.stats.RussianLetters, 1'000'000);
  ASSERT_EQ(result.lines.size(), 1u);
  EXPECT_EQ(result.lines[0], word + u" - 1");
}

TEST(AnalyzeText, RefusesTextsBeyondThe32BitFigures) {
  // Views of the right length over a small buffer: the length is checked first.
  const std::u16string unit(1, u'a');
  const std::u16string_view tooLong(unit.data(), static_cast<std::size_t>(kMaxTextLength) + 1);
  const std::u16string_view fillsUpAfterTwo(unit.data(),
                                            static_cast<std::size_t>(kMaxTextLength) - 1);
  TWordFreqList table;
  EXPECT_THROW(AnalyzeText(tooLong, table, [](int) {}), std::length_error);

  TextAnalyzer analyzer(table);
  analyzer.Feed(u"ab");
  EXPECT_THROW(analyzer.Feed(fillsUpAfterTwo), std::length_error);
  EXPECT_EQ(analyzer.Length(), 2);  // the refused part left no trace
  EXPECT_EQ(analyzer.Finish().Words, 1);
}

}  // namespace
}  // namespace glossomat

namespace glossomat {
namespace {

TEST(AnalyzeText, StopWordSetDecidesWhatIsCountedApart) {
  const StopWordSet none;
  const StopWordSet own({u"The", u"", u"КОТ", u"a longer one"});
  struct Case {
    const char* name;
    const StopWordSet& stopWords;
    std::int32_t words, stopWordHits;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {"built in", StopWordSet::BuiltIn(), 6, 2, {u"the - 2", u"кот - 1", u"dog - 1"}},
      {"none", none, 6, 0, {u"the - 2", u"и - 1", u"кот - 1", u"в - 1", u"dog - 1"}},
      {"own, folded", own, 6, 3, {u"и - 1", u"в - 1", u"dog - 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWordFreqList table;
    const TTextStats stats = AnalyzeText(
        u"The и Кот в the dog", table, [](int) {}, c.stopWords);
    table.OrderByCount([](int) {});
    EXPECT_EQ(stats.Words, c.words);
    EXPECT_EQ(stats.StopWordHits, c.stopWordHits);
    EXPECT_EQ(table.RenderLines(), c.lines);
  }
  // A stop word longer than the eight code units a table slot keeps.
  const StopWordSet longWord({u"крокодилище"});
  TWordFreqList table;
  const TTextStats stats = AnalyzeText(
      u"крокодилище кот КРОКОДИЛИЩЕ крокодилищем", table, [](int) {}, longWord);
  EXPECT_EQ(stats.Words, 4);
  EXPECT_EQ(stats.StopWordHits, 2);
  EXPECT_EQ(table.RenderLines(), (std::vector<std::u16string>{u"кот - 1", u"крокодилищем - 1"}));
  // Analysed again into the same table, a text's stop-word figure is its own,
  // for the stop words a slot keeps and for the longer ones alike.
  for (const StopWordSet* stopWords : {&StopWordSet::BuiltIn(), &longWord}) {
    TWordFreqList twice;
    constexpr std::u16string_view kText = u"the и в крокодилище the";
    const auto stopWordHits = [&] {
      return AnalyzeText(
                 kText, twice, [](int) {}, *stopWords)
          .StopWordHits;
    };
    const std::int32_t first = stopWordHits();
    EXPECT_EQ(first, stopWords == &longWord ? 1 : 2);
    EXPECT_EQ(stopWordHits(), first);
  }
  EXPECT_EQ(own.Size(), 3u);
  EXPECT_EQ(StopWordSet::BuiltIn().Size(), kStopWords.size());
}

}  // namespace
}  // namespace glossomat
