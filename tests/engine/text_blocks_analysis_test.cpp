#include "glossomat/engine/text_blocks_analysis.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "glossomat/engine/engine.h"
#include "glossomat/engine/line_count.h"
#include "glossomat/engine/stop_word_set.h"

namespace glossomat {
namespace {

// A text held whole, cut into blocks at the given offsets.
class StringBlocks final : public TextBlocks {
 public:
  StringBlocks(std::u16string text, std::vector<std::size_t> cuts)
      : text_(std::move(text)), starts_(std::move(cuts)) {
    starts_.insert(starts_.begin(), 0);
    starts_.push_back(text_.size());
  }
  std::size_t Count() const override { return starts_.size() - 1; }
  std::int64_t FirstOffset(std::size_t block) const override {
    return static_cast<std::int64_t>(starts_[block]);
  }
  bool Read(std::size_t block, BlockSink& sink) override {
    sink.Feed(
        std::u16string_view(text_).substr(starts_[block], starts_[block + 1] - starts_[block]));
    return true;
  }

 private:
  std::u16string text_;
  std::vector<std::size_t> starts_;
};

std::vector<std::u16string> WordsOf(const TWordFreqList& table) {
  std::vector<std::u16string> words;
  for (const TWordFreqList::Entry& entry : table.Entries()) words.emplace_back(entry.word);
  return words;
}

// A table of two words counted in blocks on several threads, each word its
// thread's, then marked for a next text and given a word more: its list is
// the three words, whatever the threads' stores held between them (a list
// in the order its items lie in is made again from the items).
TEST(TextBlocksAnalysis, ATableOfFewWordsGoesOnWithTheWordsAlone) {
  const char16_t* const pairs[][2] = {{u"да", u"нет"},   {u"кот", u"пёс"},  {u"one", u"two"},
                                      {u"мир", u"дом"},  {u"red", u"sky"},  {u"лес", u"сад"},
                                      {u"sun", u"moon"}, {u"река", u"гора"}};
  for (const auto& pair : pairs) {
    std::u16string text;
    std::vector<std::size_t> cuts;
    for (int block = 0; block < 8; ++block) {
      if (block > 0) cuts.push_back(text.size());
      for (int i = 0; i < 100; ++i) text += std::u16string(pair[0]) + u" " + pair[1] + u" ";
    }
    StringBlocks blocks(text, cuts);
    TWordFreqList table;
    const StopWordSet none;
    const std::optional<BlocksAnalysis> analysis = AnalyzeTextBlocks(blocks, table, none, 8);
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->stats.Words, 1600);
    EXPECT_EQ(WordsOf(table), (std::vector<std::u16string>{pair[0], pair[1]}));
    table.BeginText();
    table.RecordWord(u"ещё");
    EXPECT_EQ(WordsOf(table), (std::vector<std::u16string>{pair[0], pair[1], u"ещё"}));
  }
}

// Several texts read as one run of blocks side by side, some cut in blocks
// of their own, some fed several to a block: the figures and lines of each
// text as if analysed alone, summed, and their words in one table as if
// the texts were counted one after another.
// Block b feeds pieces of texts: a text cut in blocks gives one piece to
// each; texts fed together give whole ones, the sink told between them.
struct Piece {
  std::size_t text;
  std::size_t from;
  std::size_t to;
};

class TextsInBlocks final : public TextBlocks {
 public:
  explicit TextsInBlocks(const std::vector<std::u16string>& texts) : texts_(texts) {
    for (const std::u16string& text : texts) {
      starts_.push_back(offset_);
      offset_ += static_cast<std::int64_t>(text.size());
    }
  }
  // Text `text` cut before each of `cuts` (each after a non-letter).
  void Cut(std::size_t text, const std::vector<std::size_t>& cuts) {
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
      blocks_.push_back({{text, from, cut}});
      from = cut;
    }
    blocks_.push_back({{text, from, texts_[text].size()}});
  }
  // Texts [first, end) fed whole in one block.
  void Together(std::size_t first, std::size_t end) {
    std::vector<Piece> pieces;
    for (std::size_t text = first; text < end; ++text) {
      pieces.push_back({text, 0, texts_[text].size()});
    }
    blocks_.push_back(std::move(pieces));
  }

  std::size_t Count() const override { return blocks_.size(); }
  bool StartsText(std::size_t block) const override { return blocks_[block].front().from == 0; }
  std::int64_t FirstOffset(std::size_t block) const override {
    const Piece& first = blocks_[block].front();
    return starts_[first.text] + static_cast<std::int64_t>(first.from);
  }
  bool Read(std::size_t block, BlockSink& sink) override {
    bool firstPiece = true;
    for (const Piece& piece : blocks_[block]) {
      if (!firstPiece) sink.EndText();
      firstPiece = false;
      const std::u16string_view text = texts_[piece.text];
      // In two parts, so that a CR LF may come split between feeds.
      const std::size_t middle = piece.from + (piece.to - piece.from) / 2;
      sink.Feed(text.substr(piece.from, middle - piece.from));
      sink.Feed(text.substr(middle, piece.to - middle));
    }
    return true;
  }

 private:
  const std::vector<std::u16string>& texts_;
  std::vector<std::int64_t> starts_;
  std::int64_t offset_ = 0;
  std::vector<std::vector<Piece>> blocks_;
};

std::u16string RandomWords(std::uint32_t seed, std::size_t words) {
  std::mt19937 random(seed);
  std::u16string text;
  for (std::size_t i = 0; i < words; ++i) {
    const std::size_t length = 1 + random() % 6;
    for (std::size_t j = 0; j < length; ++j) {
      text += random() % 2 == 0 ? static_cast<char16_t>(u'а' + random() % 8)
                                : static_cast<char16_t>(u'a' + random() % 8);
    }
    text += i % 9 == 8 ? u".\r\n" : u" ";
  }
  return text;
}

// The cuts of `text` about `every` units apart, each after a space.
std::vector<std::size_t> CutsAfterSpaces(const std::u16string& text, std::size_t every) {
  std::vector<std::size_t> cuts;
  for (std::size_t at = every; at < text.size(); at += every) {
    const std::size_t space = text.find(u' ', at);
    if (space == std::u16string::npos) break;
    if (cuts.empty() || space + 1 > cuts.back()) cuts.push_back(space + 1);
  }
  return cuts;
}

TEST(TextBlocksAnalysis, SeveralTextsGiveTheirSummedFiguresLinesAndWordsInOrder) {
  const std::vector<std::u16string> texts = {
      RandomWords(1, 4000),  // cut in blocks of its own
      u"кот\r",              // a CR at one text's end, a LF at the next's start: no line break
      u"\nкот кот",
      u"дом",  // a word at one text's end, another at the next's start: two words
      u"дым\r\n",
      u"",  // empty: no line
      u"\r\n\r\n",
      RandomWords(2, 3000),  // cut again
      u"слово",              // a word at a cut text's end and one at the next's start
      u"слово ёж",
      RandomWords(3, 50),
  };
  TextsInBlocks blocks(texts);
  blocks.Cut(0, CutsAfterSpaces(texts[0], 1500));
  blocks.Together(1, 3);
  blocks.Together(3, 7);
  blocks.Cut(7, CutsAfterSpaces(texts[7], 2000));
  blocks.Cut(8, {});
  blocks.Together(9, 11);

  // Each text analysed alone, in order; their tables joined in turn.
  TWordFreqList expected;
  TTextStats sum;
  std::int32_t lines = 0;
  for (const std::u16string& text : texts) {
    TWordFreqList table;
    const TTextStats stats = AnalyzeText(
        text, table, [](int) {}, StopWordSet::BuiltIn(), 1);
    sum.TotalChars += stats.TotalChars;
    sum.Spaces += stats.Spaces;
    sum.CharsWithoutSpaces += stats.CharsWithoutSpaces;
    sum.Letters += stats.Letters;
    sum.RussianLetters += stats.RussianLetters;
    sum.LatinLetters += stats.LatinLetters;
    sum.Digits += stats.Digits;
    sum.Commas += stats.Commas;
    sum.FullStops += stats.FullStops;
    sum.OtherChars += stats.OtherChars;
    sum.Words += stats.Words;
    sum.StopWordHits += stats.StopWordHits;
    lines += InputLineCount(text);
    expected.AddEntries(table);
  }
  sum.DistinctWords = expected.Count();
  std::vector<std::pair<std::u16string, std::int32_t>> expectedList;
  for (const TWordFreqList::Entry& entry : expected.Entries()) {
    expectedList.emplace_back(entry.word, entry.count);
  }
  ASSERT_GT(expectedList.size(), 1000u);

  for (const unsigned threads : {1u, 2u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    TWordFreqList table;
    const std::optional<BlocksAnalysis> analysis =
        AnalyzeTextBlocks(blocks, table, StopWordSet::BuiltIn(), threads);
    ASSERT_TRUE(analysis.has_value());
    EXPECT_EQ(analysis->stats, sum);
    EXPECT_EQ(analysis->lines, lines);
    std::vector<std::pair<std::u16string, std::int32_t>> list;
    for (const TWordFreqList::Entry& entry : table.Entries())
      list.emplace_back(entry.word, entry.count);
    EXPECT_TRUE(list == expectedList);
  }
}

}  // namespace
}  // namespace glossomat
