/*
 * Counts CR LF pairs sixteen starting units at a time and leaves the tail, at most fifteen starts,
 * to the caller, which goes on from the returned index.
 */
#include "crlf_count_avx2.h"

#include <immintrin.h>

namespace glossomat::detail {

std::size_t CountCrLfAvx2(const char16_t* units, std::size_t count, std::int64_t& pairs) {
  // Sixteen pairs at a time, the lanes emptied into the total as in CountCrLf.
  constexpr std::size_t kRoundsPerFlush = 32767;
  const __m256i cr = _mm256_set1_epi16(u'\r');
  const __m256i lf = _mm256_set1_epi16(u'\n');
  std::size_t i = 0;
  // A round reads units i to i + 16, the last only as a possible LF: a count of 17 gives one round
  // and returns 16, a count of 16 gives none.
  while (i + 17 <= count) {
    __m256i lanes = _mm256_setzero_si256();
    for (std::size_t round = 0; round < kRoundsPerFlush && i + 17 <= count; ++round, i += 16) {
      const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + i));
      const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + i + 1));
      // A match is -1 in its lane, so subtracting it adds one.
      lanes = _mm256_sub_epi16(
          lanes, _mm256_and_si256(_mm256_cmpeq_epi16(here, cr), _mm256_cmpeq_epi16(next, lf)));
    }
    const __m256i sums = _mm256_madd_epi16(lanes, _mm256_set1_epi16(1));
    alignas(32) std::int32_t eight[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(eight), sums);
    for (const std::int32_t sum : eight) pairs += sum;
  }
  return i;
}

}  // namespace glossomat::detail
