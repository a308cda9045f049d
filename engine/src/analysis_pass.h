// The per-code-unit work of an analysis, shared by AnalyzeText (one whole
// text, with progress) and TextAnalyzer (a text fed in parts).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "glossomat/case_folding.h"
#include "glossomat/char_classes.h"
#include "glossomat/stop_word_set.h"
#include "glossomat/text_stats.h"
#include "glossomat/word_freq_list.h"

namespace glossomat::detail {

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

inline constexpr std::array<Category, kCategoryTableSize> kCategoryTable = MakeCategoryTable();

inline Category CategoryOf(char16_t c) {
  return c < kCategoryTableSize ? kCategoryTable[c] : kOtherChar;
}

// Where the words of one pass go: folded, counted, and recorded in the table
// unless they are stop words.
class WordSink {
 public:
  WordSink(TWordFreqList& table, const StopWordSet& stopWords)
      : table_(table), stopWords_(stopWords) {}

  void Take(std::u16string_view word) {
    const std::u16string_view folded = Fold(word);
    ++words_;
    if (stopWords_.Contains(folded)) {
      ++stopWordHits_;
    } else {
      table_.RecordWord(folded);
    }
  }

  std::int32_t Words() const { return words_; }
  std::int32_t StopWordHits() const { return stopWordHits_; }

 private:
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

  TWordFreqList& table_;
  const StopWordSet& stopWords_;
  std::int32_t words_ = 0;
  std::int32_t stopWordHits_ = 0;
  std::array<char16_t, 64> shortWord_;
  std::u16string longWord_;
};

// The running state of one pass over a text that may arrive in parts. Visit
// the code units of each part in order, call EndPart after each part and
// EndText after the last one. A word split between parts is joined in a small
// buffer; a word inside one part is taken straight from it.
class AnalysisPass {
 public:
  AnalysisPass(TWordFreqList& table, const StopWordSet& stopWords)
      : table_(table), words_(table, stopWords) {}

  // Visits the code units [begin, end) of `part`, 64 at a time: first the
  // categories are counted and the letters marked in a bit mask, with no
  // branch per code unit, then the word boundaries are read off the mask.
  void Visit(std::u16string_view part, std::size_t begin, std::size_t end) {
    for (std::size_t blockBegin = begin; blockBegin < end; blockBegin += kBlockUnits) {
      const std::size_t blockLength = std::min(kBlockUnits, end - blockBegin);
      const std::uint64_t letters = CountBlock(part.data() + blockBegin, blockLength);
      // A bit for each code unit whose letter-ness differs from the one before.
      const std::uint64_t inBlock =
          blockLength == kBlockUnits ? ~std::uint64_t{0} : (std::uint64_t{1} << blockLength) - 1;
      std::uint64_t boundaries = (letters ^ ((letters << 1) | (inWord_ ? 1 : 0))) & inBlock;
      while (boundaries != 0) {
        const auto position = blockBegin + static_cast<std::size_t>(std::countr_zero(boundaries));
        boundaries &= boundaries - 1;
        if (inWord_) {
          TakeWord(part, position);
        } else {
          wordStart_ = position;
        }
        inWord_ = !inWord_;
      }
    }
  }

  void EndPart(std::u16string_view part) {
    if (inWord_) {
      carriedWord_.append(part.substr(wordStart_));
      wordStart_ = 0;  // the word goes on at the start of the next part
    }
    length_ += static_cast<std::int64_t>(part.size());
  }

  // The closing space ends a word that reaches the end of the text.
  void EndText() {
    if (!inWord_) return;
    words_.Take(carriedWord_);
    carriedWord_.clear();
    inWord_ = false;
  }

  std::int64_t Length() const { return length_; }

  TTextStats Stats() const {
    const auto count = [this](Category category) {
      return static_cast<std::int32_t>(counts_[category]);
    };
    TTextStats stats;
    stats.TotalChars = static_cast<std::int32_t>(length_);
    stats.Spaces = count(kSpaceChar);
    stats.CharsWithoutSpaces = stats.TotalChars - stats.Spaces;
    stats.LatinLetters = count(kLatinLetter);
    stats.RussianLetters = count(kRussianLetter);
    stats.Letters = stats.LatinLetters + stats.RussianLetters + count(kOtherLetter);
    stats.Digits = count(kDigitChar);
    stats.Commas = count(kCommaChar);
    stats.FullStops = count(kFullStopChar);
    stats.OtherChars = count(kOtherChar);
    stats.Words = words_.Words();
    stats.DistinctWords = table_.Count();
    stats.StopWordHits = words_.StopWordHits();
    return stats;
  }

 private:
  static constexpr std::size_t kBlockUnits = 64;

  // Counts the categories of up to 64 code units and returns the mask of the
  // letters among them. The counts gather in one register, eight bits per
  // category, which cannot overflow within a block.
  std::uint64_t CountBlock(const char16_t* units, std::size_t length) {
    static_assert(kCategoryCount <= 8 && kBlockUnits < 256);
    std::uint64_t packedCounts = 0;
    std::uint64_t letters = 0;
    for (std::size_t i = 0; i < length; ++i) {
      const Category category = CategoryOf(units[i]);
      packedCounts += std::uint64_t{1} << (8 * category);
      letters |= std::uint64_t{IsLetterCategory(category)} << i;
    }
    for (std::size_t category = 0; category < kCategoryCount; ++category) {
      counts_[category] += static_cast<std::int64_t>((packedCounts >> (8 * category)) & 0xFF);
    }
    return letters;
  }

  // The word that ends just before `end` in `part`.
  void TakeWord(std::u16string_view part, std::size_t end) {
    if (carriedWord_.empty()) {
      words_.Take(part.substr(wordStart_, end - wordStart_));
      return;
    }
    carriedWord_.append(part.substr(0, end));
    words_.Take(carriedWord_);
    carriedWord_.clear();
  }

  TWordFreqList& table_;
  WordSink words_;
  std::array<std::int64_t, kCategoryCount> counts_{};
  std::int64_t length_ = 0;
  bool inWord_ = false;
  std::size_t wordStart_ = 0;  // in the current part
  std::u16string carriedWord_;
};

}  // namespace glossomat::detail
