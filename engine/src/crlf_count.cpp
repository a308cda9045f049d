#include "crlf_count.h"

#include "glossomat/base/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(GLOSSOMAT_AVX2_SCAN)
#include "crlf_count_avx2.h"
#endif

namespace glossomat::detail {

std::int64_t CountCrLf(const char16_t* units, std::size_t count) {
  std::int64_t pairs = 0;
  std::size_t i = 0;
  [[maybe_unused]] static const KernelRow& kKernel = ActiveKernelPaths().row;
#if defined(GLOSSOMAT_AVX2_SCAN)
  if (kKernel.avx2) i = CountCrLfAvx2(units, count, pairs);
#endif
#if defined(__SSE2__)
  // Eight pairs at a time: each unit against CR, the unit after it against
  // LF. A 16-bit lane gains at most one per round, so the lanes are emptied
  // into the total well before they could overflow.
  constexpr std::size_t kRoundsPerFlush = 32767;
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i lf = _mm_set1_epi16(u'\n');
  const std::size_t sse2End = kKernel.sse2 ? count : 0;
  while (i + 9 <= sse2End) {
    __m128i lanes = _mm_setzero_si128();
    for (std::size_t round = 0; round < kRoundsPerFlush && i + 9 <= sse2End; ++round, i += 8) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 1));
      lanes =
          _mm_sub_epi16(lanes, _mm_and_si128(_mm_cmpeq_epi16(here, cr), _mm_cmpeq_epi16(next, lf)));
    }
    const __m128i sums = _mm_madd_epi16(lanes, _mm_set1_epi16(1));
    alignas(16) std::int32_t four[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(four), sums);
    pairs += std::int64_t{four[0]} + four[1] + four[2] + four[3];
  }
#endif
  for (; i + 1 < count; ++i) pairs += units[i] == u'\r' && units[i + 1] == u'\n';
  return pairs;
}

}  // namespace glossomat::detail
