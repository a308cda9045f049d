#include "unit_scan.h"

#include <algorithm>

#include "glossomat/base/cpu_features.h"
#include "glossomat/engine/case_folding.h"
#include "glossomat/engine/char_classes.h"
#include "letter_runs.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(GLOSSOMAT_AVX2_SCAN)
#include "unit_scan_avx2.h"
#endif

namespace glossomat::detail {
namespace {

// One code unit at a time: the tail of a run, or every unit where the
// processor offers no 128-bit integer vectors.
void ScanEach(const char16_t* units, std::size_t begin, std::size_t end, char16_t* folded,
              std::uint64_t* letters, UnitCounts& counts) {
  for (std::size_t i = begin; i < end; ++i) {
    const char16_t c = units[i];
    folded[i] = FoldRuEn(c);
    counts.spaces += IsSpace(c);
    counts.commas += IsComma(c);
    counts.fullStops += IsFullStop(c);
    counts.digits += IsDigit(c);
    counts.latin += IsLatin(c);
    counts.russian += IsRussian(c);
    counts.letters += IsLetter(c);
    letters[i / 64] |= std::uint64_t{IsLetter(c)} << (i % 64);
  }
}

#if defined(__SSE2__)

[[gnu::always_inline]] inline __m128i Units(char16_t c) {
  return _mm_set1_epi16(static_cast<short>(c));
}
// All ones in the lanes of `v` within [first, last], unsigned: v - first
// wraps below first, and saturating subtraction leaves zero only up to last.
[[gnu::always_inline]] inline __m128i InRange(__m128i v, char16_t first, char16_t last) {
  const __m128i offset = _mm_sub_epi16(v, Units(first));
  return _mm_cmpeq_epi16(_mm_subs_epu16(offset, Units(static_cast<char16_t>(last - first))),
                         _mm_setzero_si128());
}
[[gnu::always_inline]] inline __m128i Is(__m128i v, char16_t c) {
  return _mm_cmpeq_epi16(v, Units(c));
}

// Per-lane counts of one class, as 16-bit sums: a lane gains at most one per
// eight units, so a run of kScanUnits cannot overflow it.
struct LaneCounts {
  __m128i spaces = _mm_setzero_si128();
  __m128i commas = _mm_setzero_si128();
  __m128i fullStops = _mm_setzero_si128();
  __m128i digits = _mm_setzero_si128();
  __m128i latin = _mm_setzero_si128();
  __m128i russian = _mm_setzero_si128();
  __m128i letters = _mm_setzero_si128();
};

std::int64_t SumOfLanes(__m128i lanes) {
  const __m128i pairs = _mm_madd_epi16(lanes, _mm_set1_epi16(1));
  const __m128i quads = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(1, 0, 3, 2)));
  const __m128i all = _mm_add_epi32(quads, _mm_shuffle_epi32(quads, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(all);
}

// Eight code units: counts their classes, stores them folded, and returns
// the lanes that hold letters. A set lane is -1, so subtracting it counts one.
[[gnu::always_inline]] inline __m128i ScanEight(const char16_t* units, char16_t* folded,
                                                LaneCounts& lanes) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
  const __m128i latinCapital = InRange(v, kLatinCapitalFirst, kLatinCapitalLast);
  const __m128i latin = _mm_or_si128(latinCapital, InRange(v, kLatinSmallFirst, kLatinSmallLast));
  const __m128i russianCapital = InRange(v, u'А', u'Я');
  const __m128i capitalYo = Is(v, kCapitalYo);
  const __m128i smallYo = Is(v, kSmallYo);
  const __m128i russian =
      _mm_or_si128(InRange(v, kRussianFirst, kRussianLast), _mm_or_si128(capitalYo, smallYo));
  // The runs of IsLetterByRuns.
  const __m128i signs = _mm_or_si128(Is(v, kMultiplicationSign), Is(v, kDivisionSign));
  const __m128i upper = _mm_andnot_si128(signs, InRange(v, kUpperLettersFirst, kLetterLast));
  const __m128i letters =
      _mm_or_si128(_mm_or_si128(latin, upper), _mm_or_si128(Is(v, kSoftHyphen), smallYo));

  lanes.spaces = _mm_sub_epi16(lanes.spaces, Is(v, kSpace));
  lanes.commas = _mm_sub_epi16(lanes.commas, Is(v, kComma));
  lanes.fullStops = _mm_sub_epi16(lanes.fullStops, Is(v, kFullStop));
  lanes.digits = _mm_sub_epi16(lanes.digits, InRange(v, kDigitFirst, kDigitLast));
  lanes.latin = _mm_sub_epi16(lanes.latin, latin);
  lanes.russian = _mm_sub_epi16(lanes.russian, russian);

  // Capitals gain 32 (А..Я, A..Z), Ё gains 80 to become ё.
  const __m128i capitals = _mm_or_si128(latinCapital, russianCapital);
  const __m128i shift = _mm_or_si128(_mm_and_si128(capitals, Units(u'а' - u'А')),
                                     _mm_and_si128(capitalYo, Units(kSmallYo - kCapitalYo)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(folded), _mm_add_epi16(v, shift));
  return letters;
}

static_assert(u'а' - u'А' == u'a' - u'A');

#endif

}  // namespace

UnitCounts& UnitCounts::operator+=(const UnitCounts& other) {
  spaces += other.spaces;
  commas += other.commas;
  fullStops += other.fullStops;
  digits += other.digits;
  latin += other.latin;
  russian += other.russian;
  letters += other.letters;
  return *this;
}

void ScanUnits(const char16_t* units, std::size_t count, char16_t* folded, std::uint64_t* letters,
               UnitCounts& counts) {
  std::fill_n(letters, (count + 63) / 64, std::uint64_t{0});
  std::size_t i = 0;
  [[maybe_unused]] static const KernelRow& kKernel = ActiveKernelPaths().row;
#if defined(GLOSSOMAT_AVX2_SCAN)
  if (kKernel.avx2) i = ScanUnitsAvx2(units, count, folded, letters, counts);
#endif
#if defined(__SSE2__)
  // Sixteen units at a time: their letter lanes, packed to bytes, give
  // sixteen bits of the mask.
  LaneCounts lanes;
  const std::size_t sse2End = kKernel.sse2 ? count : 0;
  for (; i + 16 <= sse2End; i += 16) {  // i stays a multiple of 16
    const __m128i low = ScanEight(units + i, folded + i, lanes);
    const __m128i high = ScanEight(units + i + 8, folded + i + 8, lanes);
    // Counted as lanes, not read off the mask: the baseline processor has
    // no population-count instruction, and the library call costs more.
    lanes.letters = _mm_sub_epi16(_mm_sub_epi16(lanes.letters, low), high);
    const auto bits = static_cast<std::uint64_t>(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high))));
    letters[i / 64] |= bits << (i % 64);
  }
  counts.spaces += SumOfLanes(lanes.spaces);
  counts.commas += SumOfLanes(lanes.commas);
  counts.fullStops += SumOfLanes(lanes.fullStops);
  counts.digits += SumOfLanes(lanes.digits);
  counts.latin += SumOfLanes(lanes.latin);
  counts.russian += SumOfLanes(lanes.russian);
  counts.letters += SumOfLanes(lanes.letters);
#endif
  ScanEach(units, i, count, folded, letters, counts);
}

}  // namespace glossomat::detail
