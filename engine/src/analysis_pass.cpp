#include "analysis_pass.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "glossomat/base/cpu_features.h"
#include "word_table_probe.h"

namespace glossomat::detail {

namespace {

// A streamed word's number is its item's offset in the table's store
// divided by four: an item takes at least four of the store's eight-byte
// words, so the numbers stay apart and few.
constexpr unsigned kItemNumberShift = 2;

// An open word longer than this moves from the run buffer to the table's
// store: rare in text, and a few runs long, so the move costs little.
constexpr std::size_t kLongWordUnits = 2 * kScanUnits;

// From an index of this many slots (2 MB) on, most lookups miss the
// caches, and the words' slots are fetched ahead; below, the fetching
// costs more than it saves (measured: the sample's 32 Ki slots 1.04x).
constexpr std::size_t kFarSlots = std::size_t{1} << 18;

// For each byte, the positions of its set bits, lowest first, and how many
// there are.
struct BitPositions {
  alignas(16) std::uint32_t at[8];
};
constexpr auto kBitPositions = [] {
  std::array<BitPositions, 256> positions{};
  for (std::uint32_t bits = 0; bits < 256; ++bits) {
    std::size_t found = 0;
    for (std::uint32_t bit = 0; bit < 8; ++bit) {
      if ((bits >> bit) & 1) positions[bits].at[found++] = bit;
    }
  }
  return positions;
}();
constexpr auto kBitCounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (std::uint32_t bits = 0; bits < 256; ++bits) {
    counts[bits] = static_cast<std::uint8_t>(std::popcount(bits));
  }
  return counts;
}();

// Writes the eight positions, each plus `base`, to out[0 .. 8): four at a
// time with the 128-bit kernels, one at a time with the scalar one.
template <bool kWide>
[[gnu::always_inline]] inline void WritePositions(std::uint32_t* out, std::uint32_t base,
                                                  const BitPositions& positions) {
#if defined(__SSE2__)
  if constexpr (kWide) {
    const __m128i offset = _mm_set1_epi32(static_cast<int>(base));
    const auto* at = reinterpret_cast<const __m128i*>(positions.at);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi32(_mm_load_si128(at), offset));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                     _mm_add_epi32(_mm_load_si128(at + 1), offset));
    return;
  }
#endif
  for (std::size_t i = 0; i < 8; ++i) out[i] = base + positions.at[i];
}

// Appends to edges[edgeCount ..) the offsets (from `start`) where the
// letters of the run's `count` units turn into others or back, and returns
// the new count. `letterBefore` is 1 when the unit before the run is a
// letter.
template <bool kWide>
std::size_t AppendEdges(const std::uint64_t* letterMasks, std::size_t count, std::size_t start,
                        std::uint64_t letterBefore, std::uint32_t* edges, std::size_t edgeCount) {
  for (std::size_t block = 0; block * 64 < count; ++block) {
    const std::uint64_t letters = letterMasks[block];
    const std::size_t blockLength = std::min<std::size_t>(64, count - block * 64);
    const std::uint64_t inBlock =
        blockLength == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << blockLength) - 1;
    // A bit for each code unit whose letter-ness differs from the one before.
    const std::uint64_t boundaries = (letters ^ ((letters << 1) | letterBefore)) & inBlock;
    letterBefore = letters >> 63;
    const auto blockStart = static_cast<std::uint32_t>(start + block * 64);
    // A byte of the mask at a time, its edges read from a table: the same
    // steps whatever the number of edges, so no branch on it, and eight
    // edges written at once (some past the last, which later ones
    // overwrite).
#pragma GCC unroll 8
    for (std::size_t byte = 0; byte < 8; ++byte) {
      const auto bits = static_cast<std::uint8_t>(boundaries >> (8 * byte));
      const auto base = static_cast<std::uint32_t>(blockStart + 8 * byte);
      WritePositions<kWide>(edges + edgeCount, base, kBitPositions[bits]);
      edgeCount += kBitCounts[bits];
    }
  }
  return edgeCount;
}

}  // namespace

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
    : table_(table),
      stopWords_(stopWords),
      longestStopWord_(stopWords.Longest()),
      stopWordsBefore_(table.StopWordCount()) {
  // A long text brings thousands of distinct words: start the table large
  // enough to skip its first few doublings.
  constexpr std::int64_t kUnitsPerDistinctWord = 1024;
  constexpr std::int64_t kMostReserved = std::int64_t{1} << 12;
  table_.Reserve(
      static_cast<std::size_t>(std::min(expectedLength / kUnitsPerDistinctWord, kMostReserved)));
}

PassFigures AnalysisPass::Figures() const {
  PassFigures figures = figures_;
  figures.stopWordHits = static_cast<std::int32_t>(table_.StopWordCount() - stopWordsBefore_);
  return figures;
}

inline void AnalysisPass::TakeWord(TWordFreqList::SlotIndex& index, const char16_t* word,
                                   std::size_t length) {
  TakeKey(index, MakeWordKey(word, length));
}

inline void AnalysisPass::TakeKey(TWordFreqList::SlotIndex& index, const WordKey& key) {
  TWordFreqList::Item* item = TWordFreqList::FindKnown(index, key);
  if (item == nullptr) [[unlikely]] {
    item = &AddWord(key);
    index = table_.Index();
  }
  // A stop word's item counts too, unseen, as it has no entry: stop words
  // are common in running text and come at random, so telling them apart
  // here would cost a mispredicted branch or a select for every word.
  ++item->count;
}

TWordFreqList::Item& AnalysisPass::AddWord(const WordKey& key) {
  const std::int64_t offset =
      position_ - static_cast<std::int64_t>(pending_) + (key.text - folded_.data());
  // A stop word is asked of the set only when the table first meets it.
  return table_.Add(key, static_cast<std::uint32_t>(offset), [this, &key] {
    return key.length <= longestStopWord_ && stopWords_.Contains({key.text, key.length});
  });
}

void AnalysisPass::GatherLongWord(const char16_t* units, std::size_t count) {
  char16_t* const word = table_.OpenWordRoom(gathered_ + count);
  std::memcpy(word + gathered_, units, count * sizeof(char16_t));
  gathered_ += count;
}

std::uint32_t AnalysisPass::TakeLongWord(const char16_t* units, std::size_t count) {
  GatherLongWord(units, count);
  const char16_t* const word = table_.OpenWordRoom(gathered_);
  const WordKey key = MakeWordKey(word, gathered_);
  gathered_ = 0;
  TWordFreqList::Item* item = TWordFreqList::FindKnown(table_.Index(), key);
  if (item == nullptr) {
    // Made in place: the word is not copied.
    item = &table_.Add(key, static_cast<std::uint32_t>(gatheredStart_), [this, &key] {
      return key.length <= longestStopWord_ && stopWords_.Contains({key.text, key.length});
    });
  }
  ++item->count;
  return static_cast<std::uint32_t>(reinterpret_cast<const std::uint64_t*>(item) -
                                    table_.items_.data());
}

std::uint32_t AnalysisPass::CountWord(const char16_t* word, std::size_t length) {
  TWordFreqList::SlotIndex index = table_.Index();
  TakeWord(index, word, length);
  index = table_.Index();
  return static_cast<std::uint32_t>(reinterpret_cast<const std::uint64_t*>(TWordFreqList::FindKnown(
                                        index, MakeWordKey(word, length))) -
                                    index.items);
}

StreamedWord AnalysisPass::Streamed(std::uint32_t number, std::uint32_t length, std::int64_t offset,
                                    const char16_t* word, WordGap gap) {
  if (number >= stopOf_.size()) {
    stopOf_.resize(std::max<std::size_t>(2 * stopOf_.size(), number + std::size_t{1}));
  }
  std::uint8_t& known = stopOf_[number];
  const bool first = known == 0;
  if (first) known = length <= longestStopWord_ && stopWords_.Contains({word, length}) ? 1 : 2;
  return {number, length, offset, word, gap, known == 1, first};
}

void AnalysisPass::StreamRun(const char16_t* buffer, const std::uint32_t* edges,
                             std::size_t edgeCount, std::size_t wordEdges, std::size_t runEnd) {
  if (streamed_.size() < wordEdges / 2 + 1) streamed_.resize(kScanUnits / 2 + 2);
  StreamedWord* const out = streamed_.data();
  std::size_t streamed = 0;
  // The text offset of buffer[0].
  const std::int64_t bufferOffset = position_ - static_cast<std::int64_t>(pending_);
  const char16_t* gapFrom = buffer + pending_;  // where the units after the last word begin
  std::size_t first = 0;
  if (inWord_ && wordEdges > 0) {
    // The word open since an earlier run ends here; its gap was taken at its start.
    const std::uint32_t length = edges[1];
    std::int64_t offset = bufferOffset;
    std::uint32_t item;
    if (gathered_ > 0) {
      offset = gatheredStart_;
      const auto whole = static_cast<std::uint32_t>(gathered_ + length);
      item = TakeLongWord(buffer, length);
      // Its units lie in the table's store, which the run's other words may
      // move: handed on at once.
      const char16_t* const text = table_.WordOf(item).data();
      const std::uint32_t number = item >> kItemNumberShift;
      const StreamedWord word = Streamed(number, whole, offset, text, openWordGap_);
      stream_->Take(&word, 1);
    } else {
      item = CountWord(buffer, length) >> kItemNumberShift;
      out[streamed++] = Streamed(item, length, offset, buffer, openWordGap_);
    }
    gapFrom = buffer + length;
    first = 2;
  }
  // Every key first, each word's slot fetched as its key is made, as
  // TakeWordsFetchingAhead does.
  TWordFreqList::SlotIndex index = table_.Index();
  const bool far = index.mask + 1 >= kFarSlots;
  WordKey* const keys = keys_.data();
  std::size_t keyCount = 0;
  for (std::size_t e = first; e < wordEdges; e += 2) {
    const WordKey key = MakeWordKey(buffer + edges[e], edges[e + 1] - edges[e]);
    if (far) __builtin_prefetch(index.slotArray + (key.hash >> index.shift));
    keys[keyCount++] = key;
  }
  for (std::size_t k = 0, e = first; k < keyCount; ++k, e += 2) {
    gapState_.See(gapFrom, buffer + edges[e]);
    const WordGap gap = gapState_.Take();
    TWordFreqList::Item* item = TWordFreqList::FindKnown(index, keys[k]);
    if (item == nullptr) [[unlikely]] {
      item = &AddWord(keys[k]);
      index = table_.Index();
    }
    ++item->count;
    const auto number = static_cast<std::uint32_t>(
        (reinterpret_cast<const std::uint64_t*>(item) - index.items) >> kItemNumberShift);
    out[streamed++] = Streamed(number, keys[k].length, bufferOffset + edges[e], keys[k].text, gap);
    gapFrom = buffer + edges[e + 1];
  }
  if (edgeCount != wordEdges) {
    // A word opens at the run's end: its gap is the one up to its start.
    if (!(inWord_ && wordEdges == 0)) {
      gapState_.See(gapFrom, buffer + edges[wordEdges]);
      openWordGap_ = gapState_.Take();
    }
  } else {
    gapState_.See(gapFrom, buffer + runEnd);
  }
  if (streamed > 0) stream_->Take(out, streamed);
}

void AnalysisPass::TakeWordsFetchingAhead(TWordFreqList::SlotIndex& index, const char16_t* buffer,
                                          const std::uint32_t* edge, const std::uint32_t* end) {
  // Every key first, each word's slot fetched as its key is made; by the
  // time the words are looked up, most slots have arrived, and the misses
  // of many words overlap instead of one after another.
  WordKey* const keys = keys_.data();
  std::size_t keyCount = 0;
  for (; edge != end; edge += 2) {
    const std::uint32_t start = edge[0];
    const std::uint32_t length = edge[1] - start;
    // The same call on both sides, as in VisitRun's loop: the first knows
    // the word fits a slot's eight units.
    const WordKey key = length <= kHeadUnits ? MakeWordKey(buffer + start, length)
                                             : MakeWordKey(buffer + start, length);
    __builtin_prefetch(index.slotArray + (key.hash >> index.shift));
    keys[keyCount++] = key;
  }
  for (std::size_t i = 0; i < keyCount; ++i) TakeKey(index, keys[i]);
}

void AnalysisPass::CountRun(const char16_t* buffer, const std::uint32_t* edges,
                            std::size_t wordEdges) {
  const std::uint32_t* firstEdge = edges;
  if (gathered_ > 0 && wordEdges > 0) {
    // The long open word ends in this run (its start is edges[0], 0): it
    // goes first, as any other word added meanwhile would overwrite it.
    TakeLongWord(buffer, edges[1]);
    firstEdge += 2;
  }
  TWordFreqList::SlotIndex index = table_.Index();
  if (index.mask + 1 >= kFarSlots) {
    TakeWordsFetchingAhead(index, buffer, firstEdge, edges + wordEdges);
  } else {
    for (const std::uint32_t* edge = firstEdge; edge != edges + wordEdges; edge += 2) {
      const std::uint32_t start = edge[0];
      // 32 bits, as the key holds it, so that the compiler sees the test
      // below is the one the lookup makes.
      const std::uint32_t length = edge[1] - start;
      // The same call on both sides: on the first the compiler knows the
      // word fits a slot's eight units and drops the hash's loop and the
      // comparison of the rest, so the length costs one branch, not three.
      if (length <= kHeadUnits) {
        TakeWord(index, buffer + start, length);
      } else {
        TakeWord(index, buffer + start, length);
      }
    }
  }
}

void AnalysisPass::VisitRun(const char16_t* units, std::size_t count) {
  if (folded_.size() < pending_ + count + kWordPadding) {
    folded_.resize(std::max(pending_ + count + kWordPadding, 2 * folded_.size()));
  }
  ScanUnits(units, count, folded_.data() + pending_, letters_.data(), figures_.units);

  // First the offsets in the buffer where words start and end, then the
  // words: apart, each loop keeps its few values in registers, and the
  // lookups of several words can overlap. The run starts at pending_; an
  // open word, at 0, starts the list.
  std::uint32_t* const edges = edges_.data();
  std::size_t edgeCount = 0;
  if (inWord_) edges[edgeCount++] = 0;
  const std::uint64_t letterBefore = inWord_ ? 1 : 0;
  static const bool kWide = ActiveKernelPaths().row.sse2;
  edgeCount =
      kWide ? AppendEdges<true>(letters_.data(), count, pending_, letterBefore, edges, edgeCount)
            : AppendEdges<false>(letters_.data(), count, pending_, letterBefore, edges, edgeCount);

  // The edges alternate between a word's start and its end.
  const char16_t* const buffer = folded_.data();
  const std::size_t wordEdges = edgeCount & ~std::size_t{1};
  if (stream_ != nullptr) {
    StreamRun(buffer, edges, edgeCount, wordEdges, pending_ + count);
  } else {
    CountRun(buffer, edges, wordEdges);
  }
  figures_.words += static_cast<std::int32_t>(wordEdges / 2);

  const std::size_t end = pending_ + count;
  inWord_ = edgeCount != wordEdges;
  if (inWord_) {
    const std::size_t wordStart = edges[wordEdges];
    if (wordStart == 0 && (gathered_ > 0 || end > kLongWordUnits)) {
      // A word over the whole buffer, so no other word was added in this
      // run: it goes on in the table's store.
      if (gathered_ == 0) gatheredStart_ = position_ - static_cast<std::int64_t>(pending_);
      GatherLongWord(folded_.data(), end);
      pending_ = 0;
    } else {
      // Keep the open word at the front.
      if (wordStart > 0)
        std::memmove(folded_.data(), folded_.data() + wordStart,
                     (end - wordStart) * sizeof(char16_t));
      pending_ = end - wordStart;
    }
  } else {
    pending_ = 0;
  }
  position_ += static_cast<std::int64_t>(count);
  figures_.length += static_cast<std::int64_t>(count);
}

void AnalysisPass::EndText() {
  if (!inWord_) return;
  ++figures_.words;
  const std::int64_t offset =
      gathered_ > 0 ? gatheredStart_ : position_ - static_cast<std::int64_t>(pending_);
  const auto length = static_cast<std::uint32_t>(gathered_ + pending_);
  std::uint32_t item;
  if (gathered_ > 0) {
    item = TakeLongWord(folded_.data(), pending_);
  } else {
    item = CountWord(folded_.data(), pending_);
  }
  if (stream_ != nullptr) {
    const char16_t* const text = table_.WordOf(item).data();
    const std::uint32_t number = item >> kItemNumberShift;
    const StreamedWord word = Streamed(number, length, offset, text, openWordGap_);
    stream_->Take(&word, 1);
  }
  inWord_ = false;
  pending_ = 0;
}

}  // namespace glossomat::detail
