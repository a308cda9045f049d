/*
 * Runs the analysis on small and very large texts and compares its counts, word list and progress
 * reports with figures worked out beforehand. Table rows go through one helper that uses the
 * default stop words and gathers all three results; tests that choose the stop words or the number
 * of threads, or feed a text in parts, call the analysis directly. The word table is passed in and
 * outlives the run, so its lines can be read afterwards, ordered by count or not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "glossomat/engine/engine.h"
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
  // Rendered without a call to OrderByCount, which would replace the order of first appearance.
  result.lines = table.RenderLines();
  return result;
}

// The figures a row leaves out are 0.
struct TextCase {
  const char* name;
  std::u16string_view text;
  TTextStats stats;
  std::vector<std::u16string> lines;
};

// In every row the spaces, letters, digits, commas, full stops and other characters add up to the
// total: 2 + 12 + 1 = 15 for the first. Russian and Latin letters together may fall short of the
// letters, since a soft hyphen, a combining accent or É is neither. Stop words count as words but
// not as distinct ones: the second row has six words, four stop-word hits and two distinct words.
const TextCase kTextCases[] = {
    {"sentence",
     u"Мама мыла раму.",
     {.TotalChars = 15,
      .Spaces = 2,
      .CharsWithoutSpaces = 13,
      .Letters = 12,
      .RussianLetters = 12,
      .FullStops = 1,
      .Words = 3,
      .DistinctWords = 3},
     {u"мама - 1", u"мыла - 1", u"раму - 1"}},
    {"stop words fold",
     u"И в лесу, и в поле",
     {.TotalChars = 18,
      .Spaces = 5,
      .CharsWithoutSpaces = 13,
      .Letters = 12,
      .RussianLetters = 12,
      .Commas = 1,
      .Words = 6,
      .DistinctWords = 2,
      .StopWordHits = 4},
     {u"лесу - 1", u"поле - 1"}},
    {"one letter",
     u"x",
     {.TotalChars = 1,
      .CharsWithoutSpaces = 1,
      .Letters = 1,
      .LatinLetters = 1,
      .Words = 1,
      .DistinctWords = 1},
     {u"x - 1"}},
    {"digits split words",
     u"abc123def",
     {.TotalChars = 9,
      .CharsWithoutSpaces = 9,
      .Letters = 6,
      .LatinLetters = 6,
      .Digits = 3,
      .Words = 2,
      .DistinctWords = 2},
     {u"abc - 1", u"def - 1"}},
    {"small yo is a Russian letter",
     u"ёлка",
     {.TotalChars = 4,
      .CharsWithoutSpaces = 4,
      .Letters = 4,
      .RussianLetters = 4,
      .Words = 1,
      .DistinctWords = 1},
     {u"ёлка - 1"}},
    {"capital yo folds to small",
     u"ЁЛКА ёлка всё",
     {.TotalChars = 13,
      .Spaces = 2,
      .CharsWithoutSpaces = 11,
      .Letters = 11,
      .RussianLetters = 11,
      .Words = 3,
      .DistinctWords = 2},
     {u"ёлка - 2", u"всё - 1"}},
    {"underscore ends words",
     u"snake_case",
     {.TotalChars = 10,
      .CharsWithoutSpaces = 10,
      .Letters = 9,
      .LatinLetters = 9,
      .OtherChars = 1,
      .Words = 2,
      .DistinctWords = 2},
     {u"snake - 1", u"case - 1"}},
    {"brackets are signs",
     u"a[1]",
     {.TotalChars = 4,
      .CharsWithoutSpaces = 4,
      .Letters = 1,
      .LatinLetters = 1,
      .Digits = 1,
      .OtherChars = 2,
      .Words = 1,
      .DistinctWords = 1},
     {u"a - 1"}},
    {"CR LF ends words",
     u"ab\r\ncd",
     {.TotalChars = 6,
      .CharsWithoutSpaces = 6,
      .Letters = 4,
      .LatinLetters = 4,
      .OtherChars = 2,
      .Words = 2,
      .DistinctWords = 2},
     {u"ab - 1", u"cd - 1"}},
    {"only spaces", u"     ", {.TotalChars = 5, .Spaces = 5}, {}},
    {"guillemets are signs",
     u"«дом»",
     {.TotalChars = 5,
      .CharsWithoutSpaces = 5,
      .Letters = 3,
      .RussianLetters = 3,
      .OtherChars = 2,
      .Words = 1,
      .DistinctWords = 1},
     {u"дом - 1"}},
    {"no-break space ends words",
     u"дом\u00A0кот",
     {.TotalChars = 7,
      .CharsWithoutSpaces = 7,
      .Letters = 6,
      .RussianLetters = 6,
      .OtherChars = 1,
      .Words = 2,
      .DistinctWords = 2},
     {u"дом - 1", u"кот - 1"}},
    {"soft hyphen joins",
     u"при\u00ADмер",
     {.TotalChars = 7,
      .CharsWithoutSpaces = 7,
      .Letters = 7,
      .RussianLetters = 6,
      .Words = 1,
      .DistinctWords = 1},
     {u"при\u00ADмер - 1"}},
    {"multiplication and division signs end words",
     u"a×b÷c",
     {.TotalChars = 5,
      .CharsWithoutSpaces = 5,
      .Letters = 3,
      .LatinLetters = 3,
      .OtherChars = 2,
      .Words = 3,
      .DistinctWords = 3},
     {u"a - 1", u"b - 1", u"c - 1"}},
    {"combining accent joins",
     u"замо\u0301к",
     {.TotalChars = 6,
      .CharsWithoutSpaces = 6,
      .Letters = 6,
      .RussianLetters = 5,
      .Words = 1,
      .DistinctWords = 1},
     {u"замо\u0301к - 1"}},
    {"dash and surrogates end words",
     u"ab—cd\U0001F600ef",
     {.TotalChars = 9,
      .CharsWithoutSpaces = 9,
      .Letters = 6,
      .LatinLetters = 6,
      .OtherChars = 3,
      .Words = 3,
      .DistinctWords = 3},
     {u"ab - 1", u"cd - 1", u"ef - 1"}},
    {"stop words and digits only",
     u"и 12 В 3 ЭТО",
     {.TotalChars = 12,
      .Spaces = 4,
      .CharsWithoutSpaces = 8,
      .Letters = 5,
      .RussianLetters = 5,
      .Digits = 3,
      .Words = 3,
      .StopWordHits = 3},
     {}},
    {"word at both ends",
     u"a.b",
     {.TotalChars = 3,
      .CharsWithoutSpaces = 3,
      .Letters = 2,
      .LatinLetters = 2,
      .FullStops = 1,
      .Words = 2,
      .DistinctWords = 2},
     {u"a - 1", u"b - 1"}},
    {"unfolded capitals stay apart",
     u"École école Кот кот",
     {.TotalChars = 19,
      .Spaces = 3,
      .CharsWithoutSpaces = 16,
      .Letters = 16,
      .RussianLetters = 6,
      .LatinLetters = 8,
      .Words = 4,
      .DistinctWords = 3},
     {u"École - 1", u"école - 1", u"кот - 2"}},
    {"empty", u"", {}, {}},
};

TEST(AnalyzeText, FiguresAndWordsOfTypicalAndTrickyTexts) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    const Analysis result = Analyze(c.text);
    EXPECT_EQ(result.stats, c.stats);
    EXPECT_EQ(result.lines, c.lines);
    std::vector<int> steps;
    // A text of n code units has n + 3 progress steps, so even an empty text has three. The
    // percentage is worked out for every step and then thinned like the report, where a value
    // shared by neighbouring steps appears once.
    for (std::size_t k = 0; k < c.text.size() + 3; ++k) {
      steps.push_back(ProgressPercent(static_cast<std::int64_t>(k),
                                      static_cast<std::int64_t>(c.text.size()) + 3));
    }
    EXPECT_EQ(result.progress, glossomat::testing::WithoutRepeats(steps));
  }
}

TEST(AnalyzeText, ProgressOfShortTexts) {
  EXPECT_EQ(Analyze(u"x").progress, (std::vector<int>{0, 25, 50, 75}));
  // Halves go to the even neighbour: five spaces make 8 steps of 12.5 percent, so 12.5 gives 12
  // and 37.5 gives 38.
  EXPECT_EQ(Analyze(u"     ").progress, (std::vector<int>{0, 12, 25, 38, 50, 62, 75, 88}));
  EXPECT_EQ(Analyze(u"").progress, (std::vector<int>{0, 33, 67}));
}

TEST(AnalyzeText, LastProgressReaches100FromLength197) {
  EXPECT_EQ(Analyze(std::u16string(196, u'a')).progress.back(), 99);
  EXPECT_EQ(Analyze(std::u16string(197, u'a')).progress.back(), 100);
  const auto tie = Analyze(std::u16string(37, u'a')).progress;  // 40 steps
  // Forty steps lie 2.5 percent apart, so no value repeats and the index is the step number: step
  // 1 is 2.5 and gives 2, step 23 is 57.5 and gives 58.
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
    // Percentages lie between 0 and 100, so 101 values in rising order without a repeat can only
    // be each of them once; the three checks prove this together, not singly.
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
  // Within the limit on its own, but 2 + (limit - 1) is one too many after the two letters already
  // fed, so the check has to take in the length so far.
  const std::u16string_view fillsUpAfterTwo(unit.data(),
                                            static_cast<std::size_t>(kMaxTextLength) - 1);
  TWordFreqList table;
  EXPECT_THROW(AnalyzeText(tooLong, table, [](int) {}), std::length_error);

  TextAnalyzer analyzer(table);
  analyzer.Feed(u"ab");
  EXPECT_THROW(analyzer.Feed(fillsUpAfterTwo), std::length_error);
  EXPECT_EQ(analyzer.Length(), 2);  // the refused part left no trace
  // A refused part leaves the analyzer usable: Finish still counts ab as one word.
  EXPECT_EQ(analyzer.Finish().Words, 1);
}

}  // namespace
}  // namespace glossomat

namespace glossomat {
namespace {

TEST(AnalyzeText, StopWordSetDecidesWhatIsCountedApart) {
  const StopWordSet none;
  // Case does not matter in a stop word: The and КОТ also catch the and Кот, which makes three
  // hits in the text below. The phrase with spaces can match no word, since a space ends words.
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
    // Words of equal count keep their order of first appearance, which is why и, кот, в and dog
    // follow in text order in the row without stop words.
    table.OrderByCount([](int) {});
    EXPECT_EQ(stats.Words, c.words);
    EXPECT_EQ(stats.StopWordHits, c.stopWordHits);
    EXPECT_EQ(table.RenderLines(), c.lines);
  }
  // A stop word longer than the eight code units a table slot keeps.
  const StopWordSet longWord({u"крокодилище"});
  // The last word of the text begins with all eleven letters of the stop word and adds one more,
  // so a comparison that stopped at a prefix would give 3 hits instead of 2.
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
    // Counts carried over from the first run would double the figure, to 4 for the built-in set
    // and 2 for the long word.
    EXPECT_EQ(stopWordHits(), first);
  }
  EXPECT_EQ(own.Size(), 3u);
}

// A Russian small letter as a capital (the stop words have no other letters).
char16_t RussianCapital(char16_t c) {
  // ё needs a case of its own: it lies past я, and its capital is 0x50 below it, not 0x20 as for а
  // to я. Other units come back unchanged.
  return c == u'ё' ? u'Ё' : c >= u'а' && c <= u'я' ? static_cast<char16_t>(c - 0x20) : c;
}

TEST(AnalyzeText, EveryBuiltInStopWordInEveryCaseIsCountedApart) {
  for (std::size_t k = 0; k < kStopWords.size(); ++k) {
    SCOPED_TRACE(k);  // the stop word's place in kStopWords
    const std::u16string_view word = kStopWords[k];
    std::u16string upper, title, mixed;
    for (std::size_t i = 0; i < word.size(); ++i) {
      upper += RussianCapital(word[i]);
      title += i == 0 ? RussianCapital(word[i]) : word[i];
      // Capitals at odd places only: это becomes эТо, a pattern that neither the upper nor the
      // title spelling has. A one-letter word stays small here.
      mixed += i % 2 == 1 ? RussianCapital(word[i]) : word[i];
    }
    // The four spellings are followed by a space, a comma, a full stop and the end of the text, so
    // a stop word has to be recognised before each of these endings.
    const std::u16string text =
        std::u16string(word) + u" кот " + upper + u", " + title + u". " + mixed;
    const Analysis result = Analyze(text);
    EXPECT_EQ(result.stats.Words, 5);
    EXPECT_EQ(result.stats.StopWordHits, 4);
    EXPECT_EQ(result.stats.DistinctWords, 1);
    EXPECT_EQ(result.lines, std::vector<std::u16string>{u"кот - 1"});
  }
}

}  // namespace
}  // namespace glossomat
