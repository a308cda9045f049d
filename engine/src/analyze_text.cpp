#include "glossomat/analyze_text.h"

#include <array>
#include <stdexcept>
#include <string>

#include "glossomat/case_folding.h"
#include "glossomat/char_classes.h"
#include "glossomat/progress_percent.h"
#include "glossomat/stop_words.h"

namespace glossomat {
namespace {

// Every code unit falls into exactly one of these; the figures are sums of them.
enum Category : std::uint8_t {
  kOtherChar,
  kSpaceChar,
  kCommaChar,
  kFullStopChar,
  kDigitChar,
  kLatinLetter,
  kRussianLetter,
  kOtherLetter,  // in the letter range but neither Latin nor Russian
  kCategoryCount
};

constexpr bool IsLetterCategory(Category category) {
  return category >= kLatinLetter;
}

constexpr Category Categorize(char16_t c) {
  if (IsLetter(c)) {
    if (IsLatin(c)) return kLatinLetter;
    if (IsRussian(c)) return kRussianLetter;
    return kOtherLetter;
  }
  if (IsSpace(c)) return kSpaceChar;
  if (IsComma(c)) return kCommaChar;
  if (IsFullStop(c)) return kFullStopChar;
  if (IsDigit(c)) return kDigitChar;
  return kOtherChar;
}

// Every code unit above small ё is an other character.
constexpr std::size_t kCategoryTableSize = std::size_t{kSmallYo} + 1;

constexpr std::array<Category, kCategoryTableSize> MakeCategoryTable() {
  std::array<Category, kCategoryTableSize> table{};
  for (std::size_t c = 0; c < table.size(); ++c) table[c] = Categorize(static_cast<char16_t>(c));
  return table;
}

constexpr std::array<Category, kCategoryTableSize> kCategoryTable = MakeCategoryTable();

inline Category CategoryOf(char16_t c) {
  return c < kCategoryTableSize ? kCategoryTable[c] : kOtherChar;
}

// Where the words of one pass go: folded, counted, and recorded in the table
// unless they are stop words. Kept apart from the per-code-unit loop, which
// then holds its own state in registers.
class WordSink {
 public:
  explicit WordSink(TWordFreqList& table) : table_(table) {}

  void Take(std::u16string_view word) {
    const std::u16string_view folded = Fold(word);
    ++words_;
    if (IsStopWord(folded)) {
      ++stopWordHits_;
    } else {
      table_.RecordWord(folded);
    }
  }

  std::int32_t Words() const { return words_; }
  std::int32_t StopWordHits() const { return stopWordHits_; }

 private:
  TWordFreqList& table_;
  std::int32_t words_ = 0;
  std::int32_t stopWordHits_ = 0;
  // Folds into a fixed buffer, or for the rare long word a growing one, so
  // that folding a word allocates nothing.
  std::u16string_view Fold(std::u16string_view word) {
    char16_t* out = shortWord_.data();
    if (word.size() > shortWord_.size()) {
      if (longWord_.size() < word.size()) longWord_.resize(word.size());
      out = longWord_.data();
    }
    for (std::size_t i = 0; i < word.size(); ++i) out[i] = FoldRuEn(word[i]);
    return {out, word.size()};
  }

  std::array<char16_t, 64> shortWord_;
  std::u16string longWord_;
};

using CategoryCounts = std::array<std::int64_t, kCategoryCount>;

TTextStats StatsOf(std::size_t length, const CategoryCounts& counts, const WordSink& words,
                   const TWordFreqList& table) {
  const auto count = [&counts](Category category) {
    return static_cast<std::int32_t>(counts[category]);
  };
  TTextStats stats;
  stats.TotalChars = static_cast<std::int32_t>(length);
  stats.Spaces = count(kSpaceChar);
  stats.CharsWithoutSpaces = stats.TotalChars - stats.Spaces;
  stats.LatinLetters = count(kLatinLetter);
  stats.RussianLetters = count(kRussianLetter);
  stats.Letters = stats.LatinLetters + stats.RussianLetters + count(kOtherLetter);
  stats.Digits = count(kDigitChar);
  stats.Commas = count(kCommaChar);
  stats.FullStops = count(kFullStopChar);
  stats.OtherChars = count(kOtherChar);
  stats.Words = words.Words();
  stats.DistinctWords = table.Count();
  stats.StopWordHits = words.StopWordHits();
  return stats;
}

}  // namespace

TTextStats AnalyzeText(std::u16string_view text, TWordFreqList& table, ProgressHook progress) {
  if (static_cast<std::int64_t>(text.size()) > kMaxTextLength) {
    throw std::length_error("text too long for 32-bit figures");
  }
  // The pass runs over the text framed as " " + text + " a": steps 0 and 1 look
  // at the leading space, steps 2 .. L + 1 at the text, step L + 2 at the closing
  // space, and the final "a" only makes the step count N = L + 3. The framing
  // is never built: only the text's own code units are read.
  const std::int64_t length = static_cast<std::int64_t>(text.size());
  const std::int64_t stepCount = length + 3;
  const std::int64_t firstTextStep = 2;
  const std::int64_t endTextStep = length + 2;
  const PercentChangePoints firstStep = FindPercentChangePoints(stepCount);

  WordSink words(table);
  CategoryCounts counts{};
  bool inWord = false;
  std::size_t wordStart = 0;
  std::int64_t step = 0;
  for (int percent = 0; percent <= 100; ++percent) {
    const std::int64_t end = firstStep[static_cast<std::size_t>(percent) + 1];
    for (; step < end; ++step) {
      progress(percent);
      if (step < firstTextStep || step >= endTextStep) continue;  // a framing space
      const auto position = static_cast<std::size_t>(step - firstTextStep);
      const Category category = CategoryOf(text[position]);
      ++counts[category];
      const bool isLetter = IsLetterCategory(category);
      if (isLetter == inWord) continue;
      if (isLetter) {
        wordStart = position;
      } else {
        words.Take(text.substr(wordStart, position - wordStart));
      }
      inWord = isLetter;
    }
  }
  // The closing space ends a word that reaches the end of the text.
  if (inWord) words.Take(text.substr(wordStart));
  return StatsOf(text.size(), counts, words, table);
}

}  // namespace glossomat
