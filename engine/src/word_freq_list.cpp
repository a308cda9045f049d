#include "glossomat/word_freq_list.h"

#include <algorithm>
#include <cstring>

#include "glossomat/figure_labels.h"
#include "glossomat/progress_percent.h"

namespace glossomat {
namespace {

// Reads the word four code units at a time and mixes each chunk in with a
// multiply, then applies MurmurHash3's final mix so that the low bits the
// index uses depend on every code unit. Words are short: one or two chunks.
[[gnu::always_inline]] inline std::uint32_t HashWord(std::u16string_view word) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  constexpr std::size_t kChunkUnits = sizeof(std::uint64_t) / sizeof(char16_t);
  const auto mixIn = [](std::uint64_t hash, std::uint64_t chunk) {
    hash = (hash ^ chunk) * kMultiplier;
    return hash ^ (hash >> 29);
  };
  std::uint64_t hash = word.size() * kMultiplier;
  std::size_t i = 0;
  for (; i + kChunkUnits <= word.size(); i += kChunkUnits) {
    std::uint64_t chunk;
    std::memcpy(&chunk, word.data() + i, sizeof chunk);
    hash = mixIn(hash, chunk);
  }
  if (i < word.size()) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, word.data() + i, (word.size() - i) * sizeof(char16_t));
    hash = mixIn(hash, chunk);
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdu;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53u;
  hash ^= hash >> 33;
  return static_cast<std::uint32_t>(hash);
}

// Equality of two words, inline: they are short, and a hit is the usual case,
// so a library call per word would cost more than the comparison.
inline bool SameWord(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

void TWordFreqList::RecordWord(std::u16string_view word) {
  if (2 * (entries_.size() + 1) > slots_.size()) Grow();
  const std::uint32_t hash = HashWord(word);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.entry == kEmptySlot) {
      slot = {Count(), hash};
      entries_.push_back({std::u16string(word), 1});
      return;
    }
    if (slot.hash == hash) {
      Entry& entry = entries_[static_cast<std::size_t>(slot.entry)];
      if (SameWord(entry.word, word)) {
        ++entry.count;
        return;
      }
    }
  }
}

void TWordFreqList::OrderByCount(ProgressHook progress) {
  const std::int64_t n = Count();
  if (n == 0) return;
  // The hook sees one call per entry, as an exchange sort reports one per pass.
  // The first comes before the (single) sort, the rest after it.
  const PercentChangePoints firstStep = FindPercentChangePoints(n + 1);
  progress(0);
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.count > b.count; });
  std::int64_t pass = 1;
  for (int percent = 0; percent <= 100; ++percent) {
    const std::int64_t end = std::min(firstStep[static_cast<std::size_t>(percent) + 1], n);
    for (; pass < end; ++pass) progress(percent);
  }
  RebuildIndex();
}

std::vector<std::u16string> TWordFreqList::RenderLines() const {
  std::vector<std::u16string> lines;
  lines.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    lines.push_back(FrequencyLine(entry.word, entry.count));
  }
  return lines;
}

void TWordFreqList::Grow() {
  slots_.resize(std::max<std::size_t>(16, slots_.size() * 2));
  RebuildIndex();
}

void TWordFreqList::RebuildIndex() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    InsertIntoIndex(static_cast<std::int32_t>(i), HashWord(entries_[i].word));
  }
}

void TWordFreqList::InsertIntoIndex(std::int32_t entry, std::uint32_t hash) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].entry != kEmptySlot) i = (i + 1) & mask;
  slots_[i] = {entry, hash};
}

}  // namespace glossomat
