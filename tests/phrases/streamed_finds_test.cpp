// The phrases and repetitions found from the words the analysis streams
// agree with those found by cutting the text again (PhraseCounter and
// RepeatFinder, whose rules the hand-worked cases check), on texts made to
// put word, gap and run boundaries everywhere.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "glossomat/engine/char_classes.h"
#include "glossomat/engine/text_analyzer.h"
#include "glossomat/engine/text_blocks_analysis.h"
#include "glossomat/phrases/phrase_counter.h"
#include "glossomat/phrases/repeat_finder.h"
#include "glossomat/phrases/streamed_phrases.h"
#include "glossomat/phrases/streamed_repeats.h"
#include "glossomat/phrases/word_numbers.h"

namespace glossomat::phrases {

void PrintTo(const RepeatGroup& group, std::ostream* out);

void PrintTo(const NumberedWord& word, std::ostream* out) {
  *out << "#" << word.number << " at " << word.offset << "+" << word.length << " gap "
       << static_cast<int>(word.gap) << (word.stopWord ? " stop" : "");
}

namespace {

using Listed = std::vector<std::pair<std::u16string, std::int64_t>>;

Listed ListOf(const PhraseTable& table) {
  Listed listed;
  for (std::size_t i = 0; i < table.Count(); ++i) {
    const PhraseTable::Entry entry = table.At(i);
    listed.emplace_back(std::u16string(entry.phrase), entry.count);
  }
  return listed;
}

// Numbers and keeps the words as the analysis streams them.
class KeptWords : public WordStream {
 public:
  void Take(const StreamedWord* words, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) kept.push_back(numbers.Number(words[i]));
    repeatsAtHand.Take(words, count);
  }
  WordNumbers numbers;
  std::vector<NumberedWord> kept;
  // Found as the words come, each group spelt from the word at hand.
  StreamedRepeats repeatsAtHand{kDefaultRepeatSpan};
};

// The text analysed in parts of `part` units (0: whole), its words streamed.
struct Streamed {
  WordNumbers numbers;
  std::vector<NumberedWord> words;
  std::vector<RepeatGroup> repeatsAtHand;
};
void Analyse(const std::u16string& text, std::size_t part, Streamed& out) {
  TWordFreqList table;
  KeptWords kept;
  TextAnalyzer analyzer(table, StopWordSet::BuiltIn(), 1);
  analyzer.StreamWordsTo(kept);
  const std::size_t step = part == 0 ? std::max<std::size_t>(1, text.size()) : part;
  for (std::size_t at = 0; at < text.size(); at += step) {
    analyzer.Feed(std::u16string_view(text).substr(at, step));
  }
  analyzer.Finish();
  out.words = std::move(kept.kept);
  out.numbers = std::move(kept.numbers);
  out.repeatsAtHand = kept.repeatsAtHand.Finish(nullptr);
}

void ExpectAgree(const std::u16string& text) {
  for (const std::size_t part :
       {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{2049}}) {
    SCOPED_TRACE(testing::Message() << "parts of " << part);
    Streamed streamed;
    Analyse(text, part, streamed);
    for (const int words : {2, 3}) {
      StreamedPhrases phrases(words);
      phrases.Take(streamed.words.data(), streamed.words.size());
      PhraseTable counted = phrases.Finish(streamed.numbers);
      PhraseTable expected = CountPhrases(text, words, StopWordSet::BuiltIn());
      EXPECT_EQ(ListOf(counted), ListOf(expected)) << words << " words";
      counted.OrderByCount();
      expected.OrderByCount();
      EXPECT_EQ(ListOf(counted), ListOf(expected)) << words << " words, by count";
      // Counted in shares side by side, then joined.
      for (const std::size_t shares : {std::size_t{2}, std::size_t{3}}) {
        std::vector<std::unique_ptr<StreamedPhrases>> counters;
        std::vector<StreamedPhrases*> parts;
        for (std::size_t share = 0; share < shares; ++share) {
          counters.push_back(std::make_unique<StreamedPhrases>(words, share, shares));
          counters.back()->Take(streamed.words.data(), streamed.words.size());
          parts.push_back(counters.back().get());
        }
        EXPECT_EQ(ListOf(StreamedPhrases::Join(parts, streamed.numbers)),
                  ListOf(CountPhrases(text, words, StopWordSet::BuiltIn())))
            << words << " words in " << shares << " shares";
      }
    }
    EXPECT_EQ(streamed.repeatsAtHand,
              FindRepeats(text, kDefaultRepeatSpan, StopWordSet::BuiltIn()));
    for (const int span : {2, 10, 50}) {
      StreamedRepeats repeats(span);
      repeats.Take(streamed.words.data(), streamed.words.size());
      EXPECT_EQ(repeats.Finish(&streamed.numbers), FindRepeats(text, span, StopWordSet::BuiltIn()))
          << "span " << span;
    }
  }
}

// A text in blocks cut at the given offsets, each fed in pieces of
// `piece` units; the first offsets it gives are twice the true ones, as
// only an upper bound is promised.
class CutText : public TextBlocks {
 public:
  CutText(std::u16string_view text, std::vector<std::size_t> cuts, std::size_t piece)
      : text_(text), cuts_(std::move(cuts)), piece_(piece) {
    cuts_.insert(cuts_.begin(), 0);
    cuts_.push_back(text.size());
  }
  std::size_t Count() const override { return cuts_.size() - 1; }
  std::int64_t FirstOffset(std::size_t block) const override {
    return 2 * static_cast<std::int64_t>(cuts_[block]);
  }
  bool Read(std::size_t block, BlockSink& sink) override {
    for (std::size_t at = cuts_[block]; at < cuts_[block + 1]; at += piece_) {
      sink.Feed(text_.substr(at, std::min(piece_, cuts_[block + 1] - at)));
    }
    return true;
  }

 private:
  std::u16string_view text_;
  std::vector<std::size_t> cuts_;
  std::size_t piece_;
};

// A text read in blocks, on every number of threads, streams the words
// the text analysed in order does.
void ExpectBlocksAgree(const std::u16string& text, std::mt19937& random) {
  Streamed inOrder;
  Analyse(text, 0, inOrder);
  // Cuts where a block may start: a non-letter on one side, not in a CR LF.
  std::vector<std::size_t> cuts;
  for (std::size_t at = 1; at < text.size(); ++at) {
    const bool between = !IsLetter(text[at - 1]) || !IsLetter(text[at]);
    if (between && !(text[at - 1] == u'\r' && text[at] == u'\n') && random() % 5 == 0) {
      cuts.push_back(at);
    }
  }
  for (const unsigned threads : {1u, 2u, 3u, 8u}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    CutText blocks(text, cuts, 1 + random() % 9);
    TWordFreqList table;
    KeptWords kept;
    ASSERT_TRUE(AnalyzeTextBlocks(blocks, table, StopWordSet::BuiltIn(), threads, &kept));
    ASSERT_EQ(kept.kept.size(), inOrder.words.size());
    // The numbers are the analysis' own: the same word, the same number.
    std::map<std::uint32_t, std::u16string_view> wordOf;
    std::map<std::u16string_view, std::uint32_t> numberOf;
    for (std::size_t i = 0; i < kept.kept.size(); ++i) {
      NumberedWord word = kept.kept[i];
      const std::u16string_view units = kept.numbers.Word(word.number);
      ASSERT_EQ(units, inOrder.numbers.Word(inOrder.words[i].number)) << i;
      EXPECT_EQ(wordOf.emplace(word.number, units).first->second, units);
      EXPECT_EQ(numberOf.emplace(units, word.number).first->second, word.number);
      word.number = inOrder.words[i].number;
      EXPECT_EQ(word, inOrder.words[i]) << i;
    }
  }
}

TEST(StreamedFinds, BlocksStreamTheWordsInOrder) {
  const std::u16string kTexts[] = {
      u"",
      u"  ,, 12 ",
      u"Пластиковые окна, пластиковые окна. Купить окна в москве\r\nв москве дёшево",
      u"дом стоит\r\n \t\u00A0\r\nдом стоит\n\nдом стоит\r\rдом стоит \r \n и\n\n\n\nкот",
  };
  std::mt19937 random(11);
  for (const std::u16string& text : kTexts) {
    SCOPED_TRACE(testing::PrintToString(text));
    for (int round = 0; round < 4; ++round) ExpectBlocksAgree(text, random);
  }
  const std::u16string kWords[] = {u"окна", u"в", u"ёлка", u"ДОМ"};
  const std::u16string kGaps[] = {u" ",  u"\u00A0", u"\t",       u", ",    u"\r\n",
                                  u"\n", u"\r",     u"\r\n\r\n", u"\n \n", u" 1 "};
  for (int round = 0; round < 8; ++round) {
    std::u16string text;
    while (text.size() < 400) {
      text += kWords[random() % std::size(kWords)];
      text += kGaps[random() % 2 == 0 ? random() % std::size(kGaps) : 0];
    }
    SCOPED_TRACE(round);
    ExpectBlocksAgree(text, random);
  }
}

TEST(StreamedFinds, AgreeOnHandMadeTexts) {
  const std::u16string kTexts[] = {
      u"",
      u"окна",
      u"Пластиковые окна, пластиковые окна. Купить окна в москве\r\nв москве дёшево",
      u"дом стоит\r\n \t\u00A0\r\nдом стоит\n\nдом стоит\r\rдом стоит",
      u"  новые\u00A0окна\tдома  ",
      u"кот а кот б в кот г д е ж кот кот",
      u"при\u00ADмер текста при\u00ADмер текста",
  };
  for (const std::u16string& text : kTexts) {
    SCOPED_TRACE(testing::PrintToString(text));
    ExpectAgree(text);
  }
}

TEST(StreamedFinds, AgreeOnRandomTexts) {
  // Few words, so that phrases and repetitions recur; gaps of every kind;
  // long texts and long words, so that runs of the analysis end inside
  // words and gaps, and a word outgrows the run buffer.
  const std::u16string kWords[] = {u"окна", u"Окна", u"дом", u"в", u"и", u"ёлка", u"big", u"ДОМ"};
  const std::u16string kGaps[] = {u" ",    u"  ",  u"\u00A0",     u"\t",       u", ",
                                  u"\r\n", u"\n",  u"\r",         u"\r\n\r\n", u"\n \n",
                                  u"-",    u" 1 ", u"\r\n\t\r\n", u". "};
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    std::u16string text;
    const bool long_ = round >= 6;
    const std::size_t length = long_ ? 30000 : 300;
    while (text.size() < length) {
      if (long_ && random() % 7 == 0) {
        // Of two lengths, so that such words repeat too.
        text.append(random() % 2 == 0 ? 4500 : 2100, u'ж');
      } else {
        text += kWords[random() % std::size(kWords)];
      }
      text += kGaps[random() % 3 == 0 ? random() % std::size(kGaps) : 0];
    }
    SCOPED_TRACE(round);
    ExpectAgree(text);
  }
}

}  // namespace
}  // namespace glossomat::phrases
