#include "unit_scan_avx2.h"

#include <immintrin.h>

#include <array>
#include <bit>
#include <iterator>

#include "glossomat/engine/char_classes.h"
#include "letter_runs.h"

namespace glossomat::detail {
namespace {

// The constants of the scan, each one value repeated in every lane.
struct Splat {
  bool units;  // 16-bit lanes, else bytes
  char16_t value;
};
struct alignas(32) Lanes {
  unsigned char bytes[32];
};
constexpr unsigned char kCaseBit = 0x20;
// Ѐ: the Cyrillic block, whose units less this one fit a byte.
constexpr char16_t kCyrillicBlockFirst = u'\u0400';
// ÿ: the last unit a byte holds as it is; past it packing saturates.
constexpr char16_t kByteLast = u'\u00FF';
constexpr unsigned char Cyrillic(char16_t c) {
  return static_cast<unsigned char>(c - kCyrillicBlockFirst);
}
constexpr unsigned char Latin1(char16_t c) {
  return static_cast<unsigned char>(c);
}
constexpr Splat kSplats[] = {
    {true, kCyrillicBlockFirst},
    {true, kByteLast},
    {true, kLetterLast - kByteLast},
    {false, kCaseBit},
    {false, Latin1(kLatinSmallFirst)},
    {false, kLatinSmallLast - kLatinSmallFirst},
    {false, Cyrillic(u'А')},
    {false, u'Я' - u'А'},
    {false, Cyrillic(kCapitalYo)},
    {false, Cyrillic(kSmallYo)},
    {false, Cyrillic(kRussianFirst)},
    {false, kRussianLast - kRussianFirst},
    {false, Latin1(kDivisionSign)},
    {false, Latin1(kUpperLettersFirst)},
    {false, (kByteLast - 1) - kUpperLettersFirst},
    {false, Latin1(kSoftHyphen)},
    {false, Latin1(kSpace)},
    {false, Latin1(kComma)},
    {false, Latin1(kFullStop)},
    {false, Latin1(kDigitFirst)},
    {false, kDigitLast - kDigitFirst},
    {false, kSmallYo - kCapitalYo},
};
constexpr std::size_t kSplatCount = std::size(kSplats);
constexpr std::array<Lanes, kSplatCount> kSplatLanes = [] {
  std::array<Lanes, kSplatCount> table{};
  for (std::size_t i = 0; i < kSplatCount; ++i) {
    for (std::size_t byte = 0; byte < 32; ++byte) {
      // Code units little-endian, as the processor reads them.
      table[i].bytes[byte] = static_cast<unsigned char>(
          kSplats[i].units ? kSplats[i].value >> (8 * (byte % 2)) : kSplats[i].value);
    }
  }
  return table;
}();
constexpr std::size_t SplatIndex(bool units, char16_t value) {
  for (std::size_t i = 0; i < kSplatCount; ++i) {
    if (kSplats[i].units == units && kSplats[i].value == value) return i;
  }
  throw "every constant of the scan is listed in kSplats";
}

// The constants are read from memory at a base address the compiler may not
// look through. Knowing their values, it would build each with broadcasts
// at every use in the loop, three instructions each as there are more of
// them than registers; from memory they cost nothing, being operands of
// the instructions that use them.
const Lanes* HiddenSplats() {
  const Lanes* lanes = kSplatLanes.data();
  asm("" : "+r"(lanes));
  return lanes;
}
template <char16_t c>
[[gnu::always_inline]] inline __m256i Units(const Lanes* k) {
  constexpr std::size_t kIndex = SplatIndex(true, c);
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(k + kIndex));
}
template <unsigned char c>
[[gnu::always_inline]] inline __m256i Bytes(const Lanes* k) {
  constexpr std::size_t kIndex = SplatIndex(false, c);
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(k + kIndex));
}

template <char16_t first, char16_t last>
[[gnu::always_inline]] inline __m256i InRange(__m256i v, const Lanes* k) {
  const __m256i offset = _mm256_sub_epi16(v, Units<first>(k));
  return _mm256_cmpeq_epi16(_mm256_subs_epu16(offset, Units<last - first>(k)),
                            _mm256_setzero_si256());
}
template <unsigned char first, unsigned char last>
[[gnu::always_inline]] inline __m256i InByteRange(__m256i v, const Lanes* k) {
  const __m256i offset = _mm256_sub_epi8(v, Bytes<first>(k));
  return _mm256_cmpeq_epi8(_mm256_subs_epu8(offset, Bytes<last - first>(k)),
                           _mm256_setzero_si256());
}
template <unsigned char c>
[[gnu::always_inline]] inline __m256i IsByte(__m256i v, const Lanes* k) {
  return _mm256_cmpeq_epi8(v, Bytes<c>(k));
}

// Per-lane counts of one class, as 8-bit sums: a lane gains at most one per
// 32 units, so a run of kScanUnits cannot overflow it.
struct LaneCounts {
  __m256i spaces = _mm256_setzero_si256();
  __m256i commas = _mm256_setzero_si256();
  __m256i fullStops = _mm256_setzero_si256();
  __m256i digits = _mm256_setzero_si256();
  __m256i latin = _mm256_setzero_si256();
  __m256i russian = _mm256_setzero_si256();
};
static_assert(kScanUnits / 32 < 256);

std::int64_t SumOfLanes(__m256i lanes) {
  const __m256i quads = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
  const __m128i halves =
      _mm_add_epi64(_mm256_castsi256_si128(quads), _mm256_extracti128_si256(quads, 1));
  return _mm_cvtsi128_si64(_mm_add_epi64(halves, _mm_unpackhi_epi64(halves, halves)));
}

// Thirty-two code units: counts their classes, stores them folded, and
// returns their letter mask. Most classes are told on bytes, 32 units at
// once: the units packed with saturation keep U+0000..U+00FF as they are
// and turn every other unit into 0 or 0xFF; the units less U+0400 packed
// the same way keep the Cyrillic block. No class below is 0 or 0xFF (ÿ is
// told apart on the units). Packing works within 128-bit halves, so a byte
// mask is in the order low 0-7, high 0-7, low 8-15, high 8-15.
[[gnu::always_inline]] inline std::uint32_t ScanThirtyTwo(const char16_t* units, char16_t* folded,
                                                          LaneCounts& lanes, const Lanes* k) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 16));
  const __m256i latin1 = _mm256_packus_epi16(low, high);
  const __m256i cyrillic =
      _mm256_packus_epi16(_mm256_sub_epi16(low, Units<kCyrillicBlockFirst>(k)),
                          _mm256_sub_epi16(high, Units<kCyrillicBlockFirst>(k)));

  // A..Z and a..z differ only in the case bit, which maps no other byte
  // onto them; × and ÷ differ in it too.
  const __m256i caseless = _mm256_or_si256(latin1, Bytes<kCaseBit>(k));
  const __m256i latin = InByteRange<Latin1(kLatinSmallFirst), Latin1(kLatinSmallLast)>(caseless, k);
  const __m256i russianCapital = InByteRange<Cyrillic(u'А'), Cyrillic(u'Я')>(cyrillic, k);
  const __m256i capitalYo = IsByte<Cyrillic(kCapitalYo)>(cyrillic, k);
  const __m256i smallYo = IsByte<Cyrillic(kSmallYo)>(cyrillic, k);
  const __m256i russian =
      _mm256_or_si256(InByteRange<Cyrillic(kRussianFirst), Cyrillic(kRussianLast)>(cyrillic, k),
                      _mm256_or_si256(capitalYo, smallYo));

  // The runs of IsLetterByRuns, the upper one in two: up to þ on bytes
  // (less × and ÷), from ÿ on the units.
  const __m256i signs = IsByte<Latin1(kDivisionSign)>(caseless, k);
  const __m256i latin1Letters = _mm256_andnot_si256(
      signs, InByteRange<Latin1(kUpperLettersFirst), Latin1(kByteLast - 1)>(latin1, k));
  const __m256i wideLetters = _mm256_packs_epi16(InRange<kByteLast, kLetterLast>(low, k),
                                                 InRange<kByteLast, kLetterLast>(high, k));
  const __m256i letters =
      _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(latin, latin1Letters), wideLetters),
                      _mm256_or_si256(IsByte<Latin1(kSoftHyphen)>(latin1, k), smallYo));

  lanes.spaces = _mm256_sub_epi8(lanes.spaces, IsByte<Latin1(kSpace)>(latin1, k));
  lanes.commas = _mm256_sub_epi8(lanes.commas, IsByte<Latin1(kComma)>(latin1, k));
  lanes.fullStops = _mm256_sub_epi8(lanes.fullStops, IsByte<Latin1(kFullStop)>(latin1, k));
  lanes.digits = _mm256_sub_epi8(lanes.digits,
                                 InByteRange<Latin1(kDigitFirst), Latin1(kDigitLast)>(latin1, k));
  lanes.latin = _mm256_sub_epi8(lanes.latin, latin);
  lanes.russian = _mm256_sub_epi8(lanes.russian, russian);

  // Capitals gain 32 (A..Z, whose case bit is clear, and А..Я), Ё gains 80
  // to become ё; the byte shifts are widened back to the units they came from.
  const __m256i capitals = _mm256_or_si256(_mm256_andnot_si256(latin1, latin), russianCapital);
  const __m256i shift = _mm256_or_si256(
      _mm256_and_si256(capitals, Bytes<kCaseBit>(k)),
      _mm256_and_si256(capitalYo, Bytes<static_cast<unsigned char>(kSmallYo - kCapitalYo)>(k)));
  const __m256i zero = _mm256_setzero_si256();
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(folded),
                      _mm256_add_epi16(low, _mm256_unpacklo_epi8(shift, zero)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(folded + 16),
                      _mm256_add_epi16(high, _mm256_unpackhi_epi8(shift, zero)));

  // The permutation puts the 32 bytes back in code-unit order.
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_permute4x64_epi64(letters, 0xD8)));
}

static_assert(u'а' - u'А' == 0x20 && u'a' - u'A' == 0x20);
static_assert((kMultiplicationSign | 0x20) == kDivisionSign);

}  // namespace

std::size_t ScanUnitsAvx2(const char16_t* units, std::size_t count, char16_t* folded,
                          std::uint64_t* letters, UnitCounts& counts) {
  LaneCounts lanes;
  const Lanes* const splats = HiddenSplats();
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const auto bits =
        static_cast<std::uint64_t>(ScanThirtyTwo(units + i, folded + i, lanes, splats));
    letters[i / 64] |= bits << (i % 64);
    // Every processor with AVX2 has POPCNT, so this file may use it.
    counts.letters += std::popcount(bits);
  }
  counts.spaces += SumOfLanes(lanes.spaces);
  counts.commas += SumOfLanes(lanes.commas);
  counts.fullStops += SumOfLanes(lanes.fullStops);
  counts.digits += SumOfLanes(lanes.digits);
  counts.latin += SumOfLanes(lanes.latin);
  counts.russian += SumOfLanes(lanes.russian);
  return i;
}

}  // namespace glossomat::detail
