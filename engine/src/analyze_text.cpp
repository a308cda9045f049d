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

constexpr bool IsLetterCategory(Category category) { return category >= kLatinLetter; }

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

// The state of one pass over the text: per-category counts and the word being read.
class Scanner {
 public:
  Scanner(std::u16string_view text, TWordFreqList& table) : text_(text), table_(table) {}

  void Take(std::size_t position) {
    const Category category = CategoryOf(text_[position]);
    ++counts_[category];
    const bool isLetter = IsLetterCategory(category);
    if (isLetter == inWord_) return;
    if (isLetter) {
      wordStart_ = position;
    } else {
      EndWord(position);
    }
    inWord_ = isLetter;
  }

  // The closing space after the text ends a word that reaches its end.
  void Finish() {
    if (inWord_) EndWord(text_.size());
    inWord_ = false;
  }

  TTextStats Stats() const {
    const auto count = [this](Category category) {
      return static_cast<std::int32_t>(counts_[category]);
    };
    TTextStats stats;
    stats.TotalChars = static_cast<std::int32_t>(text_.size());
    stats.Spaces = count(kSpaceChar);
    stats.CharsWithoutSpaces = stats.TotalChars - stats.Spaces;
    stats.LatinLetters = count(kLatinLetter);
    stats.RussianLetters = count(kRussianLetter);
    stats.Letters = stats.LatinLetters + stats.RussianLetters + count(kOtherLetter);
    stats.Digits = count(kDigitChar);
    stats.Commas = count(kCommaChar);
    stats.FullStops = count(kFullStopChar);
    stats.OtherChars = count(kOtherChar);
    stats.Words = words_;
    stats.DistinctWords = table_.Count();
    stats.StopWordHits = stopWordHits_;
    return stats;
  }

 private:
  void EndWord(std::size_t end) {
    const std::u16string_view word = text_.substr(wordStart_, end - wordStart_);
    folded_.resize(word.size());
    for (std::size_t i = 0; i < word.size(); ++i) folded_[i] = FoldRuEn(word[i]);
    ++words_;
    if (IsStopWord(folded_)) {
      ++stopWordHits_;
    } else {
      table_.RecordWord(folded_);
    }
  }

  std::u16string_view text_;
  TWordFreqList& table_;
  std::array<std::int64_t, kCategoryCount> counts_{};
  bool inWord_ = false;
  std::size_t wordStart_ = 0;
  std::int32_t words_ = 0;
  std::int32_t stopWordHits_ = 0;
  std::u16string folded_;  // reused for every word, so folding allocates rarely
};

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

  Scanner scanner(text, table);
  std::int64_t step = 0;
  for (int percent = 0; percent <= 100; ++percent) {
    const std::int64_t end = firstStep[static_cast<std::size_t>(percent) + 1];
    for (; step < end; ++step) {
      progress(percent);
      if (step >= firstTextStep && step < endTextStep) {
        scanner.Take(static_cast<std::size_t>(step - firstTextStep));
      }
    }
  }
  scanner.Finish();
  return scanner.Stats();
}

}  // namespace glossomat
