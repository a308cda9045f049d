#include "unit_scan_avx2.h"

#include <immintrin.h>

#include <bit>

#include "glossomat/char_classes.h"

namespace glossomat::detail {
namespace {

[[gnu::always_inline]] inline __m256i Units(char16_t c) {
  return _mm256_set1_epi16(static_cast<short>(c));
}
[[gnu::always_inline]] inline __m256i InRange(__m256i v, char16_t first, char16_t last) {
  const __m256i offset = _mm256_sub_epi16(v, Units(first));
  return _mm256_cmpeq_epi16(_mm256_subs_epu16(offset, Units(static_cast<char16_t>(last - first))),
                            _mm256_setzero_si256());
}

[[gnu::always_inline]] inline __m256i Bytes(unsigned char c) {
  return _mm256_set1_epi8(static_cast<char>(c));
}
[[gnu::always_inline]] inline __m256i InByteRange(__m256i v, unsigned char first,
                                                  unsigned char last) {
  const __m256i offset = _mm256_sub_epi8(v, Bytes(first));
  return _mm256_cmpeq_epi8(
      _mm256_subs_epu8(offset, Bytes(static_cast<unsigned char>(last - first))),
      _mm256_setzero_si256());
}
[[gnu::always_inline]] inline __m256i IsByte(__m256i v, unsigned char c) {
  return _mm256_cmpeq_epi8(v, Bytes(c));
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
                                                          LaneCounts& lanes) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 16));
  const __m256i latin1 = _mm256_packus_epi16(low, high);
  const __m256i cyrillic = _mm256_packus_epi16(_mm256_sub_epi16(low, Units(u'\u0400')),
                                               _mm256_sub_epi16(high, Units(u'\u0400')));
  constexpr auto kCyrillic = [](char16_t c) { return static_cast<unsigned char>(c - u'\u0400'); };
  constexpr auto kLatin1 = [](char16_t c) { return static_cast<unsigned char>(c); };

  // A..Z and a..z differ only in the case bit, which maps no other byte
  // onto them; × and ÷ differ in it too.
  constexpr unsigned char kCaseBit = 0x20;
  const __m256i caseless = _mm256_or_si256(latin1, Bytes(kCaseBit));
  const __m256i latin = InByteRange(caseless, kLatin1(kLatinSmallFirst), kLatin1(kLatinSmallLast));
  const __m256i russianCapital = InByteRange(cyrillic, kCyrillic(u'А'), kCyrillic(u'Я'));
  const __m256i capitalYo = IsByte(cyrillic, kCyrillic(kCapitalYo));
  const __m256i smallYo = IsByte(cyrillic, kCyrillic(kSmallYo));
  const __m256i russian =
      _mm256_or_si256(InByteRange(cyrillic, kCyrillic(kRussianFirst), kCyrillic(kRussianLast)),
                      _mm256_or_si256(capitalYo, smallYo));

  // Letters: Latin, the Latin-1 letters but × and ÷, the soft hyphen, and
  // every unit from ÿ up to я, with ё.
  const __m256i signs = IsByte(caseless, kLatin1(kDivisionSign));
  const __m256i latin1Letters = _mm256_andnot_si256(signs, InByteRange(latin1, 0xC0, 0xFE));
  const __m256i wideLetters = _mm256_packs_epi16(InRange(low, u'\u00FF', kLetterLast),
                                                 InRange(high, u'\u00FF', kLetterLast));
  const __m256i letters =
      _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(latin, latin1Letters), wideLetters),
                      _mm256_or_si256(IsByte(latin1, kLatin1(kSoftHyphen)), smallYo));

  lanes.spaces = _mm256_sub_epi8(lanes.spaces, IsByte(latin1, kLatin1(kSpace)));
  lanes.commas = _mm256_sub_epi8(lanes.commas, IsByte(latin1, kLatin1(kComma)));
  lanes.fullStops = _mm256_sub_epi8(lanes.fullStops, IsByte(latin1, kLatin1(kFullStop)));
  lanes.digits =
      _mm256_sub_epi8(lanes.digits, InByteRange(latin1, kLatin1(kDigitFirst), kLatin1(kDigitLast)));
  lanes.latin = _mm256_sub_epi8(lanes.latin, latin);
  lanes.russian = _mm256_sub_epi8(lanes.russian, russian);

  // Capitals gain 32 (A..Z, whose case bit is clear, and А..Я), Ё gains 80
  // to become ё; the byte shifts are widened back to the units they came from.
  const __m256i capitals = _mm256_or_si256(_mm256_andnot_si256(latin1, latin), russianCapital);
  const __m256i shift = _mm256_or_si256(
      _mm256_and_si256(capitals, Bytes(kCaseBit)),
      _mm256_and_si256(capitalYo, Bytes(static_cast<unsigned char>(kSmallYo - kCapitalYo))));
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

bool HasAvx2() {
  return __builtin_cpu_supports("avx2");
}

std::size_t ScanUnitsAvx2(const char16_t* units, std::size_t count, char16_t* folded,
                          std::uint64_t* letters, UnitCounts& counts) {
  LaneCounts lanes;
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const auto bits = static_cast<std::uint64_t>(ScanThirtyTwo(units + i, folded + i, lanes));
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
