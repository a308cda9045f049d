// The key of a folded word: its hash and its first eight code units, read
// eight bytes at a time with the excess masked off, so that the usual word
// of up to eight code units needs no loop. Reading may go up to kWordPadding
// code units past a word's end, so every buffer a word lies in keeps that
// many readable units after it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace glossomat::detail {

inline constexpr std::size_t kWordPadding = 8;
inline constexpr std::size_t kChunkUnits = 4;  // code units in eight bytes
inline constexpr std::size_t kHeadUnits = 2 * kChunkUnits;

// Eight bytes of a word, code unit 0 in the lowest bits, keeping only the
// units before `length` (the word's length counted from `at`).
inline std::uint64_t WordChunk(const char16_t* at, std::ptrdiff_t length) {
  std::uint64_t chunk;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&chunk, at, sizeof chunk);
  } else {
    chunk = 0;
    for (std::size_t i = 0; i < kChunkUnits; ++i) chunk |= std::uint64_t{at[i]} << (16 * i);
  }
  // A table rather than a shift: word lengths vary at random, so a branch on
  // them would often be mispredicted.
  static constexpr std::uint64_t kKeep[] = {0, 0xFFFF, 0xFFFF'FFFF, 0xFFFF'FFFF'FFFF,
                                            ~std::uint64_t{0}};
  const std::ptrdiff_t kept = std::clamp<std::ptrdiff_t>(length, 0, kChunkUnits);
  return chunk & kKeep[kept];
}

struct WordKey {
  const char16_t* text;
  std::uint32_t length;  // at least 1
  std::uint32_t hash;    // the table takes a slot from its top bits
  std::uint64_t head[2];
};

// The masks that keep a word's first min(length, 8) code units of its first
// sixteen bytes: one table look-up for both halves instead of a clamp each.
struct HeadKeep {
  std::uint64_t mask[2];
};
inline constexpr HeadKeep kHeadKeep[kHeadUnits + 1] = {
    {{0, 0}},
    {{0xFFFF, 0}},
    {{0xFFFF'FFFF, 0}},
    {{0xFFFF'FFFF'FFFF, 0}},
    {{~std::uint64_t{0}, 0}},
    {{~std::uint64_t{0}, 0xFFFF}},
    {{~std::uint64_t{0}, 0xFFFF'FFFF}},
    {{~std::uint64_t{0}, 0xFFFF'FFFF'FFFF}},
    {{~std::uint64_t{0}, ~std::uint64_t{0}}},
};

inline WordKey MakeWordKey(const char16_t* word, std::size_t length) {
  constexpr std::uint64_t kOdd1 = 0x9E3779B97F4A7C15u;
  constexpr std::uint64_t kOdd2 = 0xC2B2AE3D27D4EB4Fu;
  const HeadKeep& keep = kHeadKeep[std::min(length, kHeadUnits)];
  WordKey key{word,
              static_cast<std::uint32_t>(length),
              0,
              {WordChunk(word, kChunkUnits) & keep.mask[0],
               WordChunk(word + kChunkUnits, kChunkUnits) & keep.mask[1]}};
  // The top bits of a product depend on every bit of the factor, and the
  // table takes its slots from the top: one multiplication per half mixes
  // enough for the usual short word.
  std::uint64_t hash = key.head[0] * kOdd1 + (key.head[1] ^ length) * kOdd2;
  const auto signedLength = static_cast<std::ptrdiff_t>(length);
  for (std::size_t at = kHeadUnits; at < length; at += kChunkUnits) {
    const std::uint64_t units =
        WordChunk(word + at, signedLength - static_cast<std::ptrdiff_t>(at));
    hash = (hash ^ (hash >> 29) ^ units) * kOdd1;
  }
  // Never 0, so that a slot of the same hash is never an empty one.
  key.hash = static_cast<std::uint32_t>(hash >> 32) | 1;
  return key;
}

// Whether two words of the same `length` agree after their first eight units.
inline bool SameTail(const char16_t* a, const char16_t* b, std::size_t length) {
  for (std::size_t at = kHeadUnits; at < length; at += kChunkUnits) {
    const auto left = static_cast<std::ptrdiff_t>(length - at);
    if (WordChunk(a + at, left) != WordChunk(b + at, left)) return false;
  }
  return true;
}

}  // namespace glossomat::detail
