#include "analysis_pass.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "word_table_probe.h"

namespace glossomat::detail {

PassFigures& PassFigures::operator+=(const PassFigures& other) {
  units += other.units;
  length += other.length;
  words += other.words;
  stopWordHits += other.stopWordHits;
  return *this;
}

TTextStats PassFigures::Stats(std::int32_t distinctWords) const {
  const auto figure = [](std::int64_t count) { return static_cast<std::int32_t>(count); };
  TTextStats stats;
  stats.TotalChars = figure(length);
  stats.Spaces = figure(units.spaces);
  stats.CharsWithoutSpaces = figure(length - units.spaces);
  stats.Letters = figure(units.letters);
  stats.RussianLetters = figure(units.russian);
  stats.LatinLetters = figure(units.latin);
  stats.Digits = figure(units.digits);
  stats.Commas = figure(units.commas);
  stats.FullStops = figure(units.fullStops);
  stats.OtherChars =
      figure(length - units.spaces - units.letters - units.digits - units.commas - units.fullStops);
  stats.Words = words;
  stats.DistinctWords = distinctWords;
  stats.StopWordHits = stopWordHits;
  return stats;
}

AnalysisPass::AnalysisPass(TWordFreqList& table, const StopWordSet& stopWords,
                           std::int64_t expectedLength)
    : table_(table), stopWords_(stopWords), longestStopWord_(stopWords.Longest()) {
  // A long text brings thousands of distinct words: start the table large
  // enough to skip its first few doublings.
  constexpr std::int64_t kUnitsPerDistinctWord = 1024;
  constexpr std::int64_t kMostReserved = std::int64_t{1} << 12;
  table_.Reserve(
      static_cast<std::size_t>(std::min(expectedLength / kUnitsPerDistinctWord, kMostReserved)));
}

inline bool AnalysisPass::TakeWord(const char16_t* word, std::size_t length, std::int64_t offset) {
  // A stop word is asked of the set only when the table first meets it.
  const WordKey key = MakeWordKey(word, length);
  TWordFreqList::Slot& slot =
      table_.Find(key, static_cast<std::uint32_t>(offset), [this, word, length] {
        return length <= longestStopWord_ && stopWords_.Contains({word, length});
      });
  // Without a branch: stop words are common in running text and come at
  // random, so a branch on them would often be mispredicted.
  const bool stopWord = slot.entryPlusOne == TWordFreqList::kStopWordSlot;
  slot.count += !stopWord;
  return stopWord;
}

void AnalysisPass::VisitRun(const char16_t* units, std::size_t count) {
  if (folded_.size() < pending_ + count + kWordPadding) {
    folded_.resize(std::max(pending_ + count + kWordPadding, 2 * folded_.size()));
  }
  ScanUnits(units, count, folded_.data() + pending_, letters_.data(), figures_.units);

  // Offsets in the buffer: the run starts at pending_, an open word at 0.
  // The loop keeps its state in locals: the table's writes could otherwise
  // be taken to change the members, which would then be read again for
  // each word.
  const std::int64_t bufferStart = position_ - static_cast<std::int64_t>(pending_);
  const char16_t* const buffer = folded_.data();
  bool inWord = inWord_;
  std::size_t wordStart = 0;
  std::int32_t words = 0;
  std::int32_t stopWordHits = 0;
  for (std::size_t block = 0; block * 64 < count; ++block) {
    const std::uint64_t letters = letters_[block];
    const std::size_t blockLength = std::min<std::size_t>(64, count - block * 64);
    const std::uint64_t inBlock =
        blockLength == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << blockLength) - 1;
    // A bit for each code unit whose letter-ness differs from the one before.
    std::uint64_t boundaries = (letters ^ ((letters << 1) | (inWord ? 1 : 0))) & inBlock;
    const std::size_t blockStart = pending_ + block * 64;
    const auto next = [&] {
      const std::size_t at = blockStart + static_cast<std::size_t>(std::countr_zero(boundaries));
      boundaries &= boundaries - 1;
      return at;
    };
    // The boundaries alternate between a word's start and its end.
    while (boundaries != 0) {
      if (!inWord) {
        wordStart = next();
        inWord = true;
        if (boundaries == 0) break;
      }
      const std::size_t end = next();
      ++words;
      const std::size_t length = end - wordStart;
      const std::int64_t offset = bufferStart + static_cast<std::int64_t>(wordStart);
      // The same call on both sides: on the first the compiler knows the
      // word fits a slot's eight units and drops the hash's loop and the
      // comparison of the rest, so the length costs one branch, not three.
      if (length <= kHeadUnits) {
        stopWordHits += TakeWord(buffer + wordStart, length, offset);
      } else {
        stopWordHits += TakeWord(buffer + wordStart, length, offset);
      }
      inWord = false;
    }
  }
  inWord_ = inWord;
  figures_.words += words;
  figures_.stopWordHits += stopWordHits;

  const std::size_t end = pending_ + count;
  if (inWord_) {
    // Keep the open word at the front; a long one stays where it is.
    if (wordStart > 0)
      std::memmove(folded_.data(), folded_.data() + wordStart,
                   (end - wordStart) * sizeof(char16_t));
    pending_ = end - wordStart;
  } else {
    pending_ = 0;
  }
  position_ += static_cast<std::int64_t>(count);
  figures_.length += static_cast<std::int64_t>(count);
}

void AnalysisPass::EndText() {
  if (!inWord_) return;
  ++figures_.words;
  figures_.stopWordHits +=
      TakeWord(folded_.data(), pending_, position_ - static_cast<std::int64_t>(pending_));
  inWord_ = false;
  pending_ = 0;
}

}  // namespace glossomat::detail
