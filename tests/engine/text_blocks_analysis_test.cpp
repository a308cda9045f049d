#include "glossomat/engine/text_blocks_analysis.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace glossomat
