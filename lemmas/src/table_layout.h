// The layout of the lemma table file, shared by the program that makes it
// and the code that reads it. The file is made on the machine that builds
// the program and read there, so numbers are in the machine's own order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace glossomat::lemmas::detail {

// "GLEMMAS" and the layout's version: a file of another layout is refused.
inline constexpr char kMagic[8] = {'G', 'L', 'E', 'M', 'M', 'A', 'S', '1'};

// The file: this header, then the slots, the candidate lists, the start of
// each lemma's text and the texts, each section 8-byte aligned.
struct Header {
  char magic[8];
  std::uint32_t slotBits;    // the slots are 2^slotBits 64-bit words
  std::uint32_t lemmaCount;  // lemmas, numbered from 0
  std::uint32_t listWords;   // 32-bit words of the candidate lists
  std::uint32_t textUnits;   // UTF-16 code units of all lemma texts
  std::uint32_t formCount;   // the forms the slots hold
  std::uint32_t reserved;
};

// A slot is 0 when empty; else its upper 40 bits are the form's fingerprint
// (the upper bits of its hash, never 0) and its lower 24 its candidates:
// a lemma number, with kItselfBit when that lemma is the form itself; or,
// with kListBit, the place in the lists of a word holding the count and,
// above it, the index of the form's own lemma plus one (0: none), followed
// by that many lemma numbers. A form is found by the lower slotBits
// of its hash, probing on linearly; it is told from others by the
// fingerprint alone (40 bits beside the slot's own: a word outside the
// dictionary is taken for one of its forms about once in 10^11 lookups).
inline constexpr int kPayloadBits = 24;
inline constexpr std::uint64_t kPayloadMask = (std::uint64_t{1} << kPayloadBits) - 1;
inline constexpr std::uint64_t kListBit = std::uint64_t{1} << (kPayloadBits - 1);
inline constexpr std::uint64_t kItselfBit = std::uint64_t{1} << (kPayloadBits - 2);
inline constexpr std::uint64_t kLemmaMask = kItselfBit - 1;
inline constexpr std::uint64_t kListPlaceMask = kListBit - 1;
inline constexpr int kListItselfShift = 8;

// The candidates a form may have; the rule's scores are kept exact with
// this many as the common denominator's bound.
inline constexpr std::size_t kMostCandidates = 12;

// A 64-bit hash of UTF-16 code units (FNV-1a over the units, then a final
// mix so that the low bits depend on every unit).
constexpr std::uint64_t HashOf(std::u16string_view form) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char16_t unit : form) {
    hash ^= unit;
    hash *= 0x100000001b3ULL;
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdULL;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ULL;
  hash ^= hash >> 33;
  return hash;
}

constexpr std::uint64_t FingerprintOf(std::uint64_t hash) {
  const std::uint64_t fingerprint = hash >> kPayloadBits;
  return (fingerprint == 0 ? 1 : fingerprint) << kPayloadBits;
}

constexpr std::size_t Aligned(std::size_t bytes) {
  return (bytes + 7) / 8 * 8;
}

}  // namespace glossomat::lemmas::detail
