#include "glossomat/engine/progress_percent.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace glossomat {
namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// A positive binary number m * 2^-shift with a 64-bit significand m
// (2^63 <= m < 2^64), the shape of an x87 extended value.
struct Extended {
  std::uint64_t significand;
  int shift;
};

// Rounds m + fraction to nearest, ties to even, where the dropped fraction is
// given by comparing twice the remainder with the divisor (or the half).
enum class Dropped { kBelowHalf, kHalf, kAboveHalf };

bool RoundsUp(std::uint64_t kept, Dropped dropped) {
  return dropped == Dropped::kAboveHalf || (dropped == Dropped::kHalf && (kept & 1) != 0);
}

Extended Normalized(std::uint64_t significand, int shift, Dropped dropped) {
  if (RoundsUp(significand, dropped)) {
    if (significand == std::numeric_limits<std::uint64_t>::max()) return {kTopBit, shift - 1};
    ++significand;
  }
  return {significand, shift};
}

// k / n rounded to a 64-bit significand, by binary long division: each step
// doubles the remainder, which stays below n < 2^62, so 64 bits suffice.
Extended Quotient(std::uint64_t k, std::uint64_t n) {
  std::uint64_t remainder = k;
  std::uint64_t significand = 0;
  int shift = 0;
  while ((significand & kTopBit) == 0) {
    remainder <<= 1;
    ++shift;
    significand <<= 1;
    if (remainder >= n) {
      remainder -= n;
      significand |= 1;
    }
  }
  const std::uint64_t twice = remainder << 1;
  const Dropped dropped =
      twice < n ? Dropped::kBelowHalf : (twice == n ? Dropped::kHalf : Dropped::kAboveHalf);
  return Normalized(significand, shift, dropped);
}

// q * 100 rounded to a 64-bit significand. The exact product has 70 or 71
// bits; it is held as high:low halves and the excess low bits are rounded off.
Extended TimesHundred(Extended q) {
  const std::uint64_t lowHalf = (q.significand & 0xFFFFFFFFu) * 100;  // < 2^39
  const std::uint64_t highHalf = (q.significand >> 32) * 100;         // < 2^39
  const std::uint64_t low = (highHalf << 32) + lowHalf;
  const std::uint64_t carry = low < lowHalf ? 1 : 0;
  const std::uint64_t high = (highHalf >> 32) + carry;  // < 2^7

  int excess = 0;  // bits of the product beyond 64
  while ((high >> excess) != 0) ++excess;
  const std::uint64_t significand = (high << (64 - excess)) | (low >> excess);
  const std::uint64_t droppedBits = low & ((std::uint64_t{1} << excess) - 1);
  const std::uint64_t half = std::uint64_t{1} << (excess - 1);
  const Dropped dropped = droppedBits < half    ? Dropped::kBelowHalf
                          : droppedBits == half ? Dropped::kHalf
                                                : Dropped::kAboveHalf;
  return Normalized(significand, q.shift - excess, dropped);
}

// The extended value rounded to the nearest integer, ties to even.
int RoundToInteger(Extended p) {
  const int fractionBits = p.shift;  // p = significand * 2^-shift, below 128 so shift >= 57
  if (fractionBits > 64) return 0;   // below one half
  if (fractionBits == 64) return p.significand > kTopBit ? 1 : 0;  // exactly one half goes to 0
  const std::uint64_t whole = p.significand >> fractionBits;
  const std::uint64_t fraction = p.significand & ((std::uint64_t{1} << fractionBits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
  const Dropped dropped = fraction < half    ? Dropped::kBelowHalf
                          : fraction == half ? Dropped::kHalf
                                             : Dropped::kAboveHalf;
  return static_cast<int>(RoundsUp(whole, dropped) ? whole + 1 : whole);
}

}  // namespace

int ProgressPercent(std::int64_t k, std::int64_t n) {
  assert(n >= 1 && k >= 0 && k < n && n < (std::int64_t{1} << 62));
  if (k == 0) return 0;
  const Extended q = Quotient(static_cast<std::uint64_t>(k), static_cast<std::uint64_t>(n));
  return RoundToInteger(TimesHundred(q));
}

PercentChangePoints FindPercentChangePoints(std::int64_t n) {
  PercentChangePoints firstStep{};
  firstStep[101] = n;
  for (int v = 1; v <= 100; ++v) {
    // Smallest k in [previous, n] with ProgressPercent(k, n) >= v, where k = n
    // stands for "no step reaches v". The exact quotient reaches v - 1/2 at
    // k = ceil((2v - 1) n / 200), and the rounded one within a step or two of
    // it, so a walk from there is short; the percentage never decreases with
    // k, so the walk finds the same k as a search would.
    const std::int64_t previous = firstStep[static_cast<std::size_t>(v - 1)];
    const std::int64_t twice = 2 * v - 1;
    const std::int64_t estimate = n / 200 * twice + (n % 200 * twice + 199) / 200;
    std::int64_t k = std::clamp(estimate, previous, n);
    while (k > previous && ProgressPercent(k - 1, n) >= v) --k;
    while (k < n && ProgressPercent(k, n) < v) ++k;
    firstStep[static_cast<std::size_t>(v)] = k;
  }
  return firstStep;
}

}  // namespace glossomat
