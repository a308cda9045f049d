// The engine against a literal model of the analysis, on random texts built
// from the code units that decide classes and words, and on the sample texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "corpus_text.h"
#include "glossomat/engine/engine.h"
#include "literal_model.h"

namespace glossomat {
namespace {

using glossomat::testing::ModelResult;
using glossomat::testing::RunLiteralModel;
using glossomat::testing::WithoutRepeats;

// The text fed to a TextAnalyzer in parts cut at the given places, on the
// calling thread and on worker threads that take a batch per part.
void ExpectSameInParts(std::u16string_view text, std::vector<std::size_t> cuts) {
  TWordFreqList whole;
  const TTextStats expected = AnalyzeText(text, whole, [](int) {});
  std::sort(cuts.begin(), cuts.end());
  for (const unsigned threads : {1u, 2u, 3u}) {
    TWordFreqList table;
    TextAnalyzer analyzer(table, StopWordSet::BuiltIn(), threads);
    std::size_t begin = 0;
    for (const std::size_t cut : cuts) {
      analyzer.Feed(text.substr(begin, cut - begin));
      begin = cut;
    }
    analyzer.Feed(text.substr(begin));
    ASSERT_EQ(analyzer.Finish(), expected) << threads << " threads";
    ASSERT_EQ(analyzer.Length(), static_cast<std::int64_t>(text.size()));
    ASSERT_EQ(analyzer.Lines(), InputLineCount(text));
    ASSERT_EQ(table.RenderLines(), whole.RenderLines()) << threads << " threads";
  }
}

void ExpectSameAsModel(std::u16string_view text) {
  const ModelResult model = RunLiteralModel(text);
  TWordFreqList table;
  std::vector<int> passProgress;
  const TTextStats stats = AnalyzeText(text, table, [&](int p) { passProgress.push_back(p); });
  ASSERT_EQ(stats, model.stats);
  ASSERT_EQ(passProgress, WithoutRepeats(model.passProgress));
  ASSERT_EQ(table.RenderLines(), model.firstAppearanceLines);
  std::vector<int> orderingProgress;
  table.OrderByCount([&](int p) { orderingProgress.push_back(p); });
  ASSERT_EQ(orderingProgress, WithoutRepeats(model.orderingProgress));
  ASSERT_EQ(table.RenderLines(), model.orderedLines);

  // Cut into parts analysed on threads of their own: the same again.
  for (const unsigned threads : {2u, 3u}) {
    TWordFreqList partsTable;
    std::vector<int> partsProgress;
    const TTextStats partsStats = AnalyzeText(
        text, partsTable, [&](int p) { partsProgress.push_back(p); }, StopWordSet::BuiltIn(),
        threads);
    ASSERT_EQ(partsStats, model.stats);
    ASSERT_EQ(partsProgress, passProgress);
    ASSERT_EQ(partsTable.RenderLines(), model.firstAppearanceLines);
  }
}

// A long text on many threads against the same text on one: every figure,
// the progress, the list in order of first appearance and ordered.
TEST(Differential, ThreadsAgreeOnALongText) {
  const std::u16string text = glossomat::testing::SampleTextOfLength(700'001);
  TWordFreqList alone;
  std::vector<int> aloneProgress;
  const TTextStats expected = AnalyzeText(
      text, alone, [&](int p) { aloneProgress.push_back(p); }, StopWordSet::BuiltIn(), 1);
  const std::vector<std::u16string> firstAppearance = alone.RenderLines();
  alone.OrderByCount([](int) {});
  for (const unsigned threads : {0u, 2u, 5u, 16u}) {
    SCOPED_TRACE(threads);
    TWordFreqList table;
    std::vector<int> progress;
    EXPECT_EQ(
        AnalyzeText(
            text, table, [&](int p) { progress.push_back(p); }, StopWordSet::BuiltIn(), threads),
        expected);
    EXPECT_EQ(progress, aloneProgress);
    EXPECT_EQ(table.RenderLines(), firstAppearance);
    // The joined table still finds its words: counting one more adds none.
    const TWordFreqList::Entry first = table.At(0);
    const std::u16string firstWord(first.word);
    table.RecordWord(firstWord);
    EXPECT_EQ(table.Count(), alone.Count());
    EXPECT_EQ(table.At(0).count, first.count + 1);
  }
  for (const unsigned threads : {0u, 2u, 5u, 16u}) {
    SCOPED_TRACE(threads);
    TWordFreqList table;
    AnalyzeText(
        text, table, [](int) {}, StopWordSet::BuiltIn(), threads);
    table.OrderByCount([](int) {});
    EXPECT_EQ(table.RenderLines(), alone.RenderLines());
  }
  // Fed in parts as glossomat-cli feeds a file, gathered into batches.
  for (const unsigned threads : {0u, 2u, 4u}) {
    SCOPED_TRACE(threads);
    TWordFreqList table;
    TextAnalyzer analyzer(table, StopWordSet::BuiltIn(), threads);
    for (std::size_t begin = 0; begin < text.size(); begin += 65'521) {
      analyzer.Feed(std::u16string_view(text).substr(begin, 65'521));
    }
    EXPECT_EQ(analyzer.Finish(), expected);
    EXPECT_EQ(table.RenderLines(), firstAppearance);
  }
}

// Fragments a random text is made of: range bounds, yo, surrogates, line
// breaks, NUL, guillemets, the units where the scan's packing to bytes
// saturates, and stop words in both cases.
constexpr char16_t kLoneSurrogates[] = {0xD83D, 0xDE00};
constexpr std::u16string_view kHighSurrogate(kLoneSurrogates, 1);
constexpr std::u16string_view kLowSurrogate(kLoneSurrogates + 1, 1);

const std::u16string_view kFragments[] = {
    u"@",          u"A",
    u"Z",          u"a",
    u"z",          u"[",
    u"`",          u"{",
    u"~",          u"\u007F",
    u"\u0080",     u"\u00A0",
    u"«",          u"»",
    u"\u0301",     u"\u03A3",
    u"\u0400",     u"Ё",
    u"\u040F",     u"А",
    u"Я",          u"а",
    u"я",          u"\u0450",
    u"ё",          u"\u0452",
    u"—",          kHighSurrogate,
    kLowSurrogate, u"\U0001F600",
    u"\r",         u"\n",
    u"\r\n",       std::u16string_view(u"\0", 1),
    u" ",          u" ",
    u",",          u".",
    u"0",          u"9",
    u"/",          u":",
    u"\u00AD",     u"\u00BF",
    u"À",          u"×",
    u"÷",          u"þ",
    u"ÿ",          u"\u0100",
    u"\u04FF",     u"\u0500",
    u"\u7FFF",     u"\u8000",
    u"\u8400",     u"\uFFFF",
    u"и",          u"И",
    u"ЭТО",        u"это",
    u"Для",        u"не",
    u"НЕ",         u"кот",
    u"Кот",        u"КОТ",
    u"ёж",         u"ЁЖ",
    u"в",          u"В",
};

TEST(Differential, RandomTextsOfTrickyCodeUnits) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<std::size_t> fragment(0, std::size(kFragments) - 1);
  std::uniform_int_distribution<int> length(0, 60);
  for (int round = 0; round < 4000; ++round) {
    std::u16string text;
    for (int i = length(random); i > 0; --i) text += kFragments[fragment(random)];
    SCOPED_TRACE(glossomat::testing::Utf8FromUtf16(text));
    ExpectSameAsModel(text);
    std::vector<std::size_t> cuts(static_cast<std::size_t>(length(random) % 6));
    for (std::size_t& cut : cuts)
      cut = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
    ExpectSameInParts(text, cuts);
    if (HasFatalFailure()) return;
  }
}

// Words of thousands of letters among short ones: a word that outgrows the
// run buffer is gathered where the table keeps its words, so the lengths
// around that bound, words told apart only by their last letters, repeats
// of a long word (found, not added) and new short words right after one.
TEST(Differential, LongWordsAmongShortOnes) {
  std::mt19937 random(20261216);
  std::vector<std::u16string> longWords;
  for (const std::size_t length : {2047u, 4095u, 4096u, 4097u, 4104u, 6143u, 9000u, 20'000u}) {
    std::u16string word(length, u'я');
    for (std::size_t i = 0; i < length; i += 97) word[i] = u'a' + static_cast<char16_t>(i % 26);
    longWords.push_back(word);
    word.back() = u'Я';  // the same folded, so the same word
    longWords.push_back(word);
    word.back() = u'ж';
    longWords.push_back(word);
  }
  std::uniform_int_distribution<std::size_t> longWord(0, longWords.size() - 1);
  std::uniform_int_distribution<std::size_t> fragment(0, std::size(kFragments) - 1);
  std::uniform_int_distribution<int> shortPieces(0, 6);
  for (int round = 0; round < 30; ++round) {
    std::u16string text;
    for (int piece = 0; piece < 12; ++piece) {
      text += longWords[longWord(random)];
      for (int i = shortPieces(random); i > 0; --i) text += kFragments[fragment(random)];
    }
    SCOPED_TRACE(round);
    ExpectSameAsModel(text);
    std::vector<std::size_t> cuts(static_cast<std::size_t>(shortPieces(random)));
    for (std::size_t& cut : cuts)
      cut = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
    ExpectSameInParts(text, cuts);
    if (HasFatalFailure()) return;
  }
}

// More distinct words than the caches hold, so that the table's index grows
// past the size from which the words' slots are fetched ahead of their
// lookups: every count and the order of first appearance against a plain
// map, on one thread, fed in parts, and in parts on two threads.
TEST(Differential, AVocabularyLargerThanTheCaches) {
  constexpr std::size_t kDistinct = 150'000;
  std::vector<std::u16string> words;
  std::vector<std::size_t> occurrences;
  for (std::size_t i = 0; i < kDistinct; ++i) {
    std::u16string word = u"ъ";
    for (std::size_t rest = i * 7919 + 1; rest > 0; rest /= 26) {
      word += static_cast<char16_t>(u'a' + rest % 26);
    }
    if (i % 5 == 0) word += u"длинныйхвост";  // past the eight units a slot's key holds
    words.push_back(word);
    for (std::size_t n = 0; n <= i % 3; ++n) occurrences.push_back(i);
  }
  std::shuffle(occurrences.begin(), occurrences.end(), std::mt19937(20261216));

  std::u16string text;
  std::vector<std::size_t> firstAppearance;
  std::vector<std::int32_t> counts(kDistinct, 0);
  for (std::size_t at = 0; at < occurrences.size(); ++at) {
    const std::size_t word = occurrences[at];
    if (counts[word]++ == 0) firstAppearance.push_back(word);
    std::u16string written = words[word];
    if (at % 7 == 0) written[1] = static_cast<char16_t>(written[1] - u'a' + u'A');  // folded alike
    text += written;
    text += at % 11 == 0 ? u",\r\n" : u" ";
  }
  std::vector<std::u16string> expected;
  for (const std::size_t word : firstAppearance) {
    expected.push_back(words[word] + u" - " +
                       glossomat::testing::Utf16FromUtf8(std::to_string(counts[word])));
  }

  TWordFreqList alone;
  const TTextStats stats = AnalyzeText(
      text, alone, [](int) {}, StopWordSet::BuiltIn(), 1);
  EXPECT_EQ(stats.Words, static_cast<std::int32_t>(occurrences.size()));
  EXPECT_EQ(stats.DistinctWords, static_cast<std::int32_t>(kDistinct));
  EXPECT_EQ(alone.RenderLines(), expected);

  TWordFreqList onThreads;
  EXPECT_EQ(AnalyzeText(
                text, onThreads, [](int) {}, StopWordSet::BuiltIn(), 2),
            stats);
  EXPECT_EQ(onThreads.RenderLines(), expected);

  TWordFreqList fed;
  TextAnalyzer analyzer(fed, StopWordSet::BuiltIn(), 1);
  for (std::size_t begin = 0; begin < text.size(); begin += 65'521) {
    analyzer.Feed(std::u16string_view(text).substr(begin, 65'521));
  }
  EXPECT_EQ(analyzer.Finish(), stats);
  EXPECT_EQ(fed.RenderLines(), expected);
}

// Every code unit once, each after a space, so that each letter is a word of
// its own: the scan tells the classes of many units at once, and this holds
// every one of them to the model.
TEST(Differential, EveryCodeUnit) {
  std::u16string text;
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    text += u' ';
    text += static_cast<char16_t>(c);
  }
  ExpectSameAsModel(text);
}

TEST(Differential, SampleTexts) {
  for (const auto& file : glossomat::testing::SampleFiles()) {
    SCOPED_TRACE(file.string());
    const std::u16string text = glossomat::testing::ReadCorpusText(file);
    ExpectSameAsModel(text);
    std::vector<std::size_t> cuts;
    for (std::size_t cut = 4093; cut < text.size(); cut += 4093) cuts.push_back(cut);
    ExpectSameInParts(text, cuts);
  }
}

}  // namespace
}  // namespace glossomat
