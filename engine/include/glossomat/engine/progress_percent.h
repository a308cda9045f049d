// The progress percentage of step k out of N, computed exactly as a binary
// floating-point format with a 64-bit significand (x87 extended) would: the
// quotient k / N rounded to 64 significant bits, times 100 rounded again, then
// rounded to the nearest integer with ties to even. Integer arithmetic only,
// so the value is the same with every compiler and on every processor.
#pragma once

#include <array>
#include <cstdint>

namespace glossomat {

// 0 <= k < n, n >= 1; the result is in 0..100.
int ProgressPercent(std::int64_t k, std::int64_t n);

// For n steps, firstStep[v] is the first step whose percentage is at least v
// (v = 0..100), and firstStep[101] is n. The percentage never decreases with
// the step, so steps firstStep[v] .. firstStep[v + 1] - 1 all report v.
using PercentChangePoints = std::array<std::int64_t, 102>;
PercentChangePoints FindPercentChangePoints(std::int64_t n);

}  // namespace glossomat
