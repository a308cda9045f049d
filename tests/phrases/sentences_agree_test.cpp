// Phrases keep to one sentence by their rule of gaps alone: between two
// words with nothing but blanks, the detail window's sentences (ICU's rules,
// as textmetrics cuts them) never end, and a line break always ends one.
// Checked here against the sentence scan on random texts of the things that
// end sentences or seem to.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "glossomat/phrases/text_words.h"
#include "glossomat/textmetrics/sentence_scan.h"

namespace glossomat::phrases {
namespace {

constexpr std::array<std::u16string_view, 30> kPieces = {
    u"окна", u"Москва", u"дом", u"Mr",     u"Smith", u"etc",  u"т",        u"г",   u"млн", u"e",
    u" ",    u" ",      u" ",   u"\u00A0", u"\t",    u"\r\n", u"\r\n\r\n", u". ",  u".",   u"! ",
    u"?",    u"…",      u"...", u"«",      u"»",     u"\"",   u") ",       u"1.5", u", ",  u"-"};

struct Seen {
  Gap gap;
  bool lineBreak;  // in the gap before the word
};

TEST(SentencesAgree, BlankGapsStayInASentenceAndLineBreaksEndOne) {
  std::mt19937 random(20261219);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    for (int i = 0; i < 24; ++i) text += kPieces[piece(random)];
    std::vector<Seen> words;
    std::int64_t previousEnd = 0;
    TextWords cut;
    const auto take = [&](const TextWord& word) {
      const std::u16string_view gap(text.data() + previousEnd,
                                    static_cast<std::size_t>(word.offset - previousEnd));
      words.push_back({word.gap, gap.find(u'\r') != std::u16string_view::npos});
      previousEnd = word.offset + static_cast<std::int64_t>(word.folded.size());
    };
    cut.Feed(text, take);
    cut.Finish(take);

    textmetrics::SentenceScan scan(true);
    scan.Feed(text);
    scan.Finish();
    for (const auto language : {textmetrics::Language::kRussian, textmetrics::Language::kEnglish}) {
      // Whether each word starts a sentence.
      std::vector<bool> starts;
      for (const std::int32_t length : scan.SentenceLengths(language)) {
        for (std::int32_t i = 0; i < length; ++i) starts.push_back(i == 0);
      }
      ASSERT_EQ(starts.size(), words.size()) << "text " << round;
      for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].gap == Gap::kWhite) {
          EXPECT_FALSE(starts[i]) << "text " << round << ", word " << i;
        }
        if (words[i].lineBreak) {
          EXPECT_TRUE(starts[i]) << "text " << round << ", word " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace glossomat::phrases
