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
[[gnu::always_inline]] inline __m256i Is(__m256i v, char16_t c) {
  return _mm256_cmpeq_epi16(v, Units(c));
}

struct LaneCounts {
  __m256i spaces = _mm256_setzero_si256();
  __m256i commas = _mm256_setzero_si256();
  __m256i fullStops = _mm256_setzero_si256();
  __m256i digits = _mm256_setzero_si256();
  __m256i latin = _mm256_setzero_si256();
  __m256i russian = _mm256_setzero_si256();
};

std::int64_t SumOfLanes(__m256i lanes) {
  const __m256i pairs = _mm256_madd_epi16(lanes, _mm256_set1_epi16(1));
  const __m128i halves =
      _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
  const __m128i quads = _mm_add_epi32(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(1, 0, 3, 2)));
  const __m128i all = _mm_add_epi32(quads, _mm_shuffle_epi32(quads, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(all);
}

// Sixteen code units, as ScanEight in unit_scan.cpp does eight.
[[gnu::always_inline]] inline __m256i ScanSixteen(const char16_t* units, char16_t* folded,
                                                  LaneCounts& lanes) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units));
  const __m256i latinCapital = InRange(v, kLatinCapitalFirst, kLatinCapitalLast);
  const __m256i latin =
      _mm256_or_si256(latinCapital, InRange(v, kLatinSmallFirst, kLatinSmallLast));
  const __m256i russianCapital = InRange(v, u'А', u'Я');
  const __m256i capitalYo = Is(v, kCapitalYo);
  const __m256i smallYo = Is(v, kSmallYo);
  const __m256i russian =
      _mm256_or_si256(InRange(v, kRussianFirst, kRussianLast), _mm256_or_si256(capitalYo, smallYo));
  const __m256i signs = _mm256_or_si256(Is(v, kMultiplicationSign), Is(v, kDivisionSign));
  const __m256i upper = _mm256_andnot_si256(signs, InRange(v, u'\u00C0', kLetterLast));
  const __m256i letters =
      _mm256_or_si256(_mm256_or_si256(latin, upper), _mm256_or_si256(Is(v, kSoftHyphen), smallYo));

  lanes.spaces = _mm256_sub_epi16(lanes.spaces, Is(v, kSpace));
  lanes.commas = _mm256_sub_epi16(lanes.commas, Is(v, kComma));
  lanes.fullStops = _mm256_sub_epi16(lanes.fullStops, Is(v, kFullStop));
  lanes.digits = _mm256_sub_epi16(lanes.digits, InRange(v, kDigitFirst, kDigitLast));
  lanes.latin = _mm256_sub_epi16(lanes.latin, latin);
  lanes.russian = _mm256_sub_epi16(lanes.russian, russian);

  const __m256i capitals = _mm256_or_si256(latinCapital, russianCapital);
  const __m256i shift = _mm256_or_si256(_mm256_and_si256(capitals, Units(u'а' - u'А')),
                                        _mm256_and_si256(capitalYo, Units(kSmallYo - kCapitalYo)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(folded), _mm256_add_epi16(v, shift));
  return letters;
}

}  // namespace

bool HasAvx2() {
  return __builtin_cpu_supports("avx2");
}

std::size_t ScanUnitsAvx2(const char16_t* units, std::size_t count, char16_t* folded,
                          std::uint64_t* letters, UnitCounts& counts) {
  LaneCounts lanes;
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i low = ScanSixteen(units + i, folded + i, lanes);
    const __m256i high = ScanSixteen(units + i + 16, folded + i + 16, lanes);
    // Packing works within 128-bit halves; the permutation puts the 32 bytes
    // back in code-unit order.
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8);
    const auto bits =
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes)));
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
