#include "merged_word_list.h"

#include <array>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace glossomat::cli {
namespace {

// Code units of a chunk of word texts: large enough that chunks are few,
// and one huge page each.
constexpr std::size_t kChunkUnits = std::size_t{1} << 20;
// The source of words added by Add, which may give a word any number of times.
constexpr std::uint32_t kNoSource = 0xFFFF'FFFF;

std::uint32_t HashOf(std::u16string_view word) {
  const std::size_t hash = std::hash<std::u16string_view>{}(word);
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

void MergedWordList::Add(std::span<const TWordFreqList::Entry> entries) {
  for (const TWordFreqList::Entry& entry : entries) Add(entry.word, entry.count);
}

void MergedWordList::Add(std::u16string_view word, std::int64_t count) {
  AddFrom(word, count, kNoSource);
}

bool MergedWordList::AddFrom(std::u16string_view word, std::int64_t count, std::uint32_t source) {
  if (2 * (words_.size() + 1) > slots_.size()) Grow();
  return AddHashed(word, HashOf(word), count, source);
}

std::size_t MergedWordList::AddFrom(std::span<const std::u16string_view> words,
                                    std::span<const std::int64_t> counts, std::uint32_t source) {
  constexpr std::size_t kAhead = 64;
  std::array<std::uint32_t, kAhead> hashes;
  for (std::size_t start = 0; start < words.size(); start += kAhead) {
    const std::size_t n = std::min(kAhead, words.size() - start);
    while (2 * (words_.size() + n) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    // Three passes, each a fetch the next one needs: the first slot, the
    // entry it names, the entry's text.
    for (std::size_t i = 0; i < n; ++i) {
      hashes[i] = HashOf(words[start + i]);
      __builtin_prefetch(&slots_[hashes[i] & mask]);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t slot = slots_[hashes[i] & mask];
      if (slot != 0) __builtin_prefetch(&words_[(slot & 0xFFFF'FFFF) - 1]);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t slot = slots_[hashes[i] & mask];
      if (slot != 0 && static_cast<std::uint32_t>(slot >> 32) == hashes[i]) {
        __builtin_prefetch(words_[(slot & 0xFFFF'FFFF) - 1].text);
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (!AddHashed(words[start + i], hashes[i], counts[start + i], source)) return start + i;
    }
  }
  return words.size();
}

bool MergedWordList::AddHashed(std::u16string_view word, std::uint32_t hash, std::int64_t count,
                               std::uint32_t source) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  for (; slots_[i] != 0; i = (i + 1) & mask) {
    if (static_cast<std::uint32_t>(slots_[i] >> 32) != hash) continue;
    Word& known = words_[(slots_[i] & 0xFFFF'FFFF) - 1];
    if (std::u16string_view(known.text, known.length) == word) {
      if (source != kNoSource && known.source == source) return false;
      known.count += count;
      known.source = source;
      return true;
    }
  }
  words_.push_back({Keep(word), static_cast<std::uint32_t>(word.size()), hash, count, source});
  slots_[i] = (std::uint64_t{hash} << 32) | words_.size();
  return true;
}

const char16_t* MergedWordList::Keep(std::u16string_view word) {
  if (word.size() > chunkSize_ - chunkUsed_) {
    chunkSize_ = std::max(kChunkUnits, word.size());
    chunks_.emplace_back(chunkSize_);
    chunkUsed_ = 0;
  }
  char16_t* const at = chunks_.back().data() + chunkUsed_;
  std::memcpy(at, word.data(), word.size() * sizeof(char16_t));
  chunkUsed_ += word.size();
  return at;
}

void MergedWordList::Grow() {
  // Doubled, so between a quarter and a half full: a corpus's index of
  // near a million words is 16 MB, not 32.
  const std::size_t size = std::max<std::size_t>(64, 2 * slots_.size());
  slots_ = LargeArray<std::uint64_t>(size);
  const std::size_t mask = size - 1;
  for (std::size_t w = 0; w < words_.size(); ++w) {
    std::size_t i = words_[w].hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = (std::uint64_t{words_[w].hash} << 32) | (w + 1);
  }
}

void MergedWordList::OrderByCount() {
  slots_ = {};
  // A stable radix sort of the words' numbers on the count, highest first,
  // a byte at a time: the counts are small, so it takes a pass or two.
  std::int64_t highest = 0;
  for (const Word& word : words_) highest = std::max(highest, word.count);
  order_ = LargeArray<std::uint32_t>(words_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
  LargeArray<std::uint32_t> sorted(order_.size());
  for (int shift = 0; shift < 64 && (static_cast<std::uint64_t>(highest) >> shift) != 0;
       shift += 8) {
    const auto digit = [&](std::uint32_t word) {
      return static_cast<std::size_t>(
          (static_cast<std::uint64_t>(highest - words_[word].count) >> shift) & 0xFF);
    };
    std::array<std::size_t, 257> start{};
    for (const std::uint32_t word : order_) ++start[digit(word) + 1];
    for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (const std::uint32_t word : order_) sorted[start[digit(word)]++] = word;
    order_.swap(sorted);
  }
}

std::vector<CountedWord> MergedWordList::Take() {
  slots_ = {};
  std::vector<CountedWord> taken;
  taken.reserve(words_.size());
  for (const Word& word : words_)
    taken.push_back({std::u16string(word.text, word.length), word.count});
  words_ = {};
  chunks_ = {};
  chunkSize_ = chunkUsed_ = 0;
  return taken;
}

}  // namespace glossomat::cli
