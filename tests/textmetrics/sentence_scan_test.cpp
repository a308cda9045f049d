#include "glossomat/textmetrics/sentence_scan.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "corpus_text.h"
#include "glossomat/engine/char_classes.h"
#include "glossomat/textmetrics/editor_counts.h"
#include "glossomat/textmetrics/syllables.h"

namespace glossomat::textmetrics {
namespace {

struct ScanCase {
  const char* what;
  std::u16string text;
  std::int64_t sentencesRussian;
  std::int64_t sentencesEnglish;
  std::int64_t syllables;
  std::int64_t words;
};

TEST(SentenceScan, ShortTextsWorkedByHand) {
  const ScanCase cases[] = {
      {"one sentence", u"Мама мыла раму.", 1, 1, 6, 3},
      {"no final stop", u"Мама мыла раму", 1, 1, 6, 3},
      {"two sentences", u"Раз. Два!", 2, 2, 2, 2},
      // "т. е." is followed by a small letter, so no rule breaks there.
      {"т. е.", u"Это т. е. пример. Второе.", 2, 2, 9, 5},
      // "г." is no abbreviation of either list: a capital after it starts a sentence.
      {"г.", u"В 1990 г. Москва росла.", 2, 2, 6, 4},
      // "млн." neither; "руб." is on the Russian list only.
      {"млн.", u"Доход 3 млн. Рублей.", 2, 2, 5, 3},
      {"руб.", u"Цена 5 руб. Дальше.", 1, 2, 5, 3},
      {"decimal", u"Число 3.5 больше трёх.", 1, 1, 5, 3},
      {"ellipsis and capital", u"Он ушёл... Она осталась.", 2, 2, 8, 4},
      {"ellipsis and small letter", u"Он ушёл... и она осталась.", 1, 1, 9, 5},
      // The one-character ellipsis is no terminator to the iterator's rules.
      {"ellipsis character", u"Тишина… Потом шаги.", 1, 1, 7, 3},
      // A dash after "!» " continues the sentence; a small letter alone does not.
      {"quoted exclamation and dash", u"«Привет!» — сказал он.", 1, 1, 5, 3},
      {"quoted exclamation", u"«Привет!» сказал он.", 2, 2, 5, 3},
      {"Mr. Smith", u"Mr. Smith went home. He slept.", 3, 2, 6, 6},
      // The rules pass over soft hyphens: a small letter before the full stop
      // keeps the capital after it in the sentence.
      {"soft hyphens before a full stop", u"б\u00AD\u00AD.A", 1, 1, 2, 2},
      {"only digits", u"123 456. 789!", 0, 0, 0, 0},
      {"only signs", u"... !!! ???", 0, 0, 0, 0},
      {"empty", u"", 0, 0, 0, 0},
      {"line breaks end sentences", u"Да\r\nНет\r\n\r\nМожет быть", 3, 3, 5, 4},
      {"terminator before a line break", u"Да.\r\nНет!\r\n", 2, 2, 2, 2},
      {"question and exclamation", u"Что?! Да.", 2, 2, 2, 2},
      {"a sentence of digits counts not", u"Слово. 42. Ещё.", 2, 2, 4, 2},
  };
  for (const ScanCase& c : cases) {
    const ScanCounts counts = ScanText(c.text);
    EXPECT_EQ(counts.sentencesRussian, c.sentencesRussian) << c.what;
    EXPECT_EQ(counts.sentencesEnglish, c.sentencesEnglish) << c.what;
    EXPECT_EQ(counts.syllables, c.syllables) << c.what;
    EXPECT_EQ(counts.words, c.words) << c.what;
    EXPECT_EQ(counts.Sentences(Language::kNone), 0) << c.what;
  }
}

// The sentences of the iterator run over the whole text, the reference that
// the windows must match: the segments that hold a letter.
std::int64_t SentencesByWholeText(const std::u16string& text, const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> iterator(
      icu::BreakIterator::createSentenceInstance(icu::Locale(locale), status));
  UText* utext = utext_openUChars(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  iterator->setText(utext, status);
  EXPECT_TRUE(U_SUCCESS(status));
  std::int64_t sentences = 0;
  std::int32_t start = iterator->first();
  for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
       start = end, end = iterator->next()) {
    for (std::int32_t at = start; at < end; ++at) {
      if (IsLetter(text[static_cast<std::size_t>(at)])) {
        ++sentences;
        break;
      }
    }
  }
  utext_close(utext);
  return sentences;
}

void ExpectSameAsWholeText(const std::u16string& text, const std::string& what) {
  const ScanCounts counts = ScanText(text);
  EXPECT_EQ(counts.sentencesRussian, SentencesByWholeText(text, "ru@ss=standard")) << what;
  EXPECT_EQ(counts.sentencesEnglish, SentencesByWholeText(text, "en@ss=standard")) << what;
}

TEST(SentenceScan, RandomTextsOfTrickyPiecesMatchTheIteratorOnTheWholeText) {
  const std::vector<std::u16string> pieces = {
      u".",          u". ",     u" ",
      u"!",          u"?",      u"»",
      u"«",          u"(",      u")",
      u"\"",         u"3",      u"5",
      u"A",          u"a",      u"Б",
      u"б",          u"г",      u"т",
      u"е",          u"млн",    u"Mr",
      u"U",          u"S",      u"\r\n",
      u"\n",         u"\r",     u"…",
      u",",          u"-",      u"Smith",
      u"e.g",        u"Dr",     u"руб",
      u"до н. э",    u"н",      u"Hon.B.A",
      u"\u00AD",     u"\u0301", u"\u2029",
      u";",          u":",      u"\U0001F600",
      u"\U00011047",  // a terminator outside the Basic Multilingual Plane
      u"\xD800",      // a lone surrogate
      u"ё",          u"\u00A0", u"сорокадвухбуквенноесловоещёдлиннеечемнадо"};
  std::mt19937 random(20261215);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    const auto length = random() % 40;
    for (unsigned i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    ExpectSameAsWholeText(text, "round " + std::to_string(round));
    if (HasFailure()) return;
  }
}

// Lines of random pieces long enough to be held and cut, in parts of
// several sizes, against the iterator on the whole line.
TEST(SentenceScan, LongRandomLinesInPartsMatchTheIteratorOnTheWholeText) {
  const std::vector<std::u16string> pieces = {u".",          u". ",         u" ",
                                              u"!",          u"?",          u"»",
                                              u"(",          u"\"",         u"3",
                                              u"A",          u"a",          u"Б",
                                              u"б",          u"т",          u"е",
                                              u"Mr",         u"S",          u",",
                                              u"-",          u"e.g",        u"Dr",
                                              u"н",          u"\u00AD",     u"\u00A0",
                                              u"\U00011047", u"\U0001F600", u"1 2 3 4 5 6 7 8 9 "};
  std::mt19937 random(20261219);
  for (int round = 0; round < 4; ++round) {
    std::u16string line;
    while (line.size() < 150'000) line += pieces[random() % pieces.size()];
    const ScanCounts whole = ScanText(line);
    for (const std::size_t part : {4096u, 65536u, 100'003u}) {
      SentenceScan scan;
      for (std::size_t at = 0; at < line.size(); at += part) {
        scan.Feed(std::u16string_view(line).substr(at, part));
      }
      EXPECT_EQ(scan.Finish(), whole) << "round " << round << ", parts of " << part;
    }
    ExpectSameAsWholeText(line, "long random line " + std::to_string(round));
  }
}

// A sample text as its file holds it, line breaks and all.
std::u16string SampleText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(bytes.str());
  return std::u16string(text.getBuffer(), text.getBuffer() + text.length());
}

TEST(SentenceScan, SampleTextsMatchTheIteratorOnTheWholeText) {
  for (const auto& file : glossomat::testing::SampleFiles()) {
    const std::string name = file.filename().string();
    const std::u16string text = SampleText(file);
    ASSERT_FALSE(text.empty()) << name;
    ExpectSameAsWholeText(text, name);
    // One endless line, scanned in pieces cut between words.
    std::u16string oneLine = text;
    for (char16_t& c : oneLine) {
      if (c == u'\n' || c == u'\r') c = u' ';
    }
    ExpectSameAsWholeText(oneLine, name + " on one line");
  }
}

TEST(SentenceScan, PartsCutAnywhereCountAsTheWholeText) {
  const std::u16string text =
      u"Mr. Smith went home.\r\nОн ушёл... Она — нет! Цена 5 руб. Дальше \U0001F600 т. е. всё.\r\n"
      u"Число 3.5 больше.";
  const ScanCounts whole = ScanText(text);
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    SentenceScan scan;
    scan.Feed(std::u16string_view(text).substr(0, cut));
    scan.Feed(std::u16string_view(text).substr(cut));
    EXPECT_EQ(scan.Finish(), whole) << "cut at " << cut;
  }
  // Long lines handed over in pieces of every size: one with clean ends
  // between its words, and lines that have none or almost none, which are
  // held whole until they end.
  const auto repeated = [](std::u16string_view unit) {
    std::u16string line;
    while (line.size() < 200'000) line += unit;
    return line;
  };
  for (const std::u16string& longLine :
       {repeated(u"Слово. Ещё слово, т. е. так. Mr. Smith! "), repeated(u"a"), repeated(u"1 "),
        repeated(u"a. "), repeated(u"слово\u00A0"), repeated(u"a. ") + u" Конец слова",
        // Terminators whose windows stay open over long stretches of no letter.
        u"Да. " + repeated(u"1 ") + u"А тут.", repeated(u"7. 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 "),
        repeated(u"\U00011047 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 x ")}) {
    const std::string what = "a long line of " + std::to_string(longLine.front()) + "...";
    const ScanCounts longWhole = ScanText(longLine);
    for (const std::size_t piece : {1000u, 4096u, 65536u, 100'003u}) {
      SentenceScan scan;
      for (std::size_t at = 0; at < longLine.size(); at += piece) {
        scan.Feed(std::u16string_view(longLine).substr(at, piece));
      }
      EXPECT_EQ(scan.Finish(), longWhole) << what << " in pieces of " << piece;
    }
    ExpectSameAsWholeText(longLine, what);
  }
}

// The scan goes on from part to part in blocks of 64 units, holding only
// what a part's end leaves open: texts a few blocks long, fed in pieces of
// every size, count as when fed whole, sentence lengths and all. Each puts
// something across the joins: a word with a silent e, a terminator's look
// back and window, a CR LF, a surrogate pair, a window open for hundreds
// of units.
TEST(SentenceScan, PiecesOfEverySizeCountAsOneWholeFeed) {
  const auto repeated = [](std::u16string_view unit, std::size_t units) {
    std::u16string text;
    while (text.size() < units) text += unit;
    return text;
  };
  const auto padded = [](std::u16string_view head, std::u16string_view tail) {
    return std::u16string(head) + std::u16string(64 - head.size() - tail.size(), u' ') +
           std::u16string(tail);
  };
  const std::u16string texts[] = {
      repeated(u"Mr. Smith went home.\r\nОн ушёл... Она — нет! Цена 5 руб. Дальше "
               u"\U0001F600 т. е. всё.\r\n",
               400),
      repeated(u"abracadabrake ", 150) + repeated(u"o", 100) + u"ke " + repeated(u"x", 150) + u"e.",
      repeated(u"a. ", 200) + repeated(u"б\u00AD\u00AD.A \U00011047 x\r\n.\r\rY", 200),
      // Abbreviations whose full stop starts a block of 64 units.
      repeated(
          padded(u". Иванов и Смирнов пришли.", u"Approx") + padded(u". Smith came, and", u"проф"),
          512),
      u"Да. " + repeated(u"1 ", 600) + u"А тут. Конец",
      repeated(u"слово\u00A0", 250) + u"Mr. " + repeated(u"\u0301", 70) + u". X",
  };
  for (const std::u16string& text : texts) {
    SentenceScan whole(true);
    whole.Feed(text);
    const ScanCounts wholeCounts = whole.Finish();
    for (std::size_t piece = 1; piece <= text.size(); ++piece) {
      SentenceScan scan(true);
      for (std::size_t at = 0; at < text.size(); at += piece) {
        scan.Feed(std::u16string_view(text).substr(at, piece));
      }
      const std::string what = "text of " + std::to_string(text.size()) + " units from " +
                               std::to_string(text[0]) + ", pieces of " + std::to_string(piece);
      EXPECT_EQ(scan.Finish(), wholeCounts) << what;
      for (const Language language : {Language::kRussian, Language::kEnglish}) {
        EXPECT_EQ(scan.SentenceLengths(language), whole.SentenceLengths(language)) << what;
      }
      if (HasFailure()) return;
    }
    ExpectSameAsWholeText(text, "text from " + std::to_string(text[0]));
  }
}

// The scan sums syllables as the units pass; it must agree with counting
// them word by word.
TEST(SentenceScan, SyllablesAreThoseOfEachWord) {
  for (const auto& file : glossomat::testing::SampleFiles()) {
    const std::string name = file.filename().string();
    const std::u16string text = SampleText(file) + u" make table the queue time Smile МДМ";
    std::int64_t syllables = 0;
    std::int64_t words = 0;
    for (std::size_t at = 0; at < text.size();) {
      if (!IsLetter(text[at])) {
        ++at;
        continue;
      }
      const std::size_t start = at;
      while (at < text.size() && IsLetter(text[at])) ++at;
      syllables += SyllablesOf(std::u16string_view(text).substr(start, at - start));
      ++words;
    }
    const ScanCounts counts = ScanText(text);
    EXPECT_EQ(counts.syllables, syllables) << name;
    EXPECT_EQ(counts.words, words) << name;
  }
}

TEST(SentenceScan, SentenceLengthsAreTheWordsOfEachSentence) {
  SentenceScan scan(true);
  scan.Feed(u"Mr. Smith went home. Он ушёл... и она осталась!\r\n42. Да");
  const ScanCounts counts = scan.Finish();
  EXPECT_EQ(scan.SentenceLengths(Language::kEnglish), (std::vector<std::int32_t>{4, 5, 1}));
  EXPECT_EQ(scan.SentenceLengths(Language::kRussian), (std::vector<std::int32_t>{1, 3, 5, 1}));
  EXPECT_EQ(counts.sentencesRussian, 4);
  // Every word is in one sentence: in the sample texts, and in texts that
  // repeat one terminator's window, whose words the scan takes from the
  // window's steps it wrote down the first time.
  std::vector<std::pair<std::string, std::u16string>> texts;
  for (const auto& file : glossomat::testing::SampleFiles()) {
    texts.emplace_back(file.string(), SampleText(file));
  }
  for (const std::u16string_view unit : {u"a. ", u"Да. Нет! ", u"Mr. Smith. ", u"1. "}) {
    std::u16string text;
    while (text.size() < 300) text += unit;
    texts.emplace_back("a repeated text of " + std::to_string(unit.size()) + " units", text);
  }
  for (const auto& [what, text] : texts) {
    SentenceScan sample(true);
    sample.Feed(text);
    const ScanCounts sampleCounts = sample.Finish();
    for (const Language language : {Language::kRussian, Language::kEnglish}) {
      const std::vector<std::int32_t> lengths = sample.SentenceLengths(language);
      EXPECT_EQ(static_cast<std::int64_t>(lengths.size()), language == Language::kRussian
                                                               ? sampleCounts.sentencesRussian
                                                               : sampleCounts.sentencesEnglish)
          << what;
      std::int64_t words = 0;
      for (const std::int32_t length : lengths) words += length;
      EXPECT_EQ(words, sampleCounts.words) << what;
    }
  }
}

TEST(SentenceScan, CountsAddUp) {
  ScanCounts sum = ScanText(u"Раз. Два.");
  sum += ScanText(u"Mr. Smith.");
  EXPECT_EQ(sum, (ScanCounts{4, 3, 4, 4, 19, 17, 2}));
}

// A word processor's counts do not depend on where the text is cut: inside
// a CR LF, between a blank line's spaces, at a paragraph's first letter.
TEST(EditorCountScan, PartsCutAnywhereCountAsTheWhole) {
  const std::u16string text = u"Раз два.\r\n \t\r\n\r\nТри\u00A0четыре\rпять\n\n\u3000\nшесть";
  EditorCountScan whole;
  whole.Feed(text);
  EXPECT_EQ(whole.Counts(), (EditorCounts{30, 25, 3}));
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    for (std::size_t second = cut; second <= text.size(); ++second) {
      EditorCountScan parts;
      const std::u16string_view view(text);
      parts.Feed(view.substr(0, cut));
      parts.Feed(view.substr(cut, second - cut));
      parts.Feed(view.substr(second));
      EXPECT_EQ(parts.Counts(), whole.Counts()) << cut << " " << second;
    }
  }
}

}  // namespace
}  // namespace glossomat::textmetrics
