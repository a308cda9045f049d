/*
 * Checks ProgressPercent against a fixed table of ties and against ModelPercent, then uses it to
 * check FindPercentChangePoints. The change points cut the steps 0 to n - 1 into one segment per
 * percentage, from firstStep[v] up to but not including firstStep[v + 1]. Small totals are walked
 * step by step, large ones only at the segment edges.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <random>

#include "glossomat/engine/progress_percent.h"
#include "literal_model.h"

namespace glossomat {
namespace {

struct PercentCase {
  std::int64_t k, n;
  int percent;
};

// Ties and near-ties, where exact arithmetic or double precision would differ.
constexpr PercentCase kPercentCases[] = {
    {1, 40, 2}, {23, 40, 58}, {59, 200, 29}, {1, 4, 25},     {3, 4, 75},      {1, 8, 12},
    {3, 8, 38}, {5, 8, 62},   {7, 8, 88},    {198, 199, 99}, {199, 200, 100}, {0, 1, 0},
    {1, 2, 50}, {1, 200, 0},  {1, 3, 33},    {2, 3, 67},     {1, 1000, 0},    {3, 200, 2},
};

// 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38: exact halves go to the even number. 59
// of 200 gives 29, not 30, as 0.295 has no exact binary form.
TEST(ProgressPercent, TiesRoundAsExtendedPrecisionDoes) {
  for (const PercentCase& c : kPercentCases) {
    EXPECT_EQ(ProgressPercent(c.k, c.n), c.percent) << c.k << " / " << c.n;
  }
}

TEST(ProgressPercent, MatchesX87LongDoubleOverManySteps) {
  if (LDBL_MANT_DIG != 64) {
    GTEST_SKIP() << "long double is not the x87 extended format here";
  }
  for (std::int64_t n = 1; n <= 1200; ++n) {
    for (std::int64_t k = 0; k < n; ++k) {
      ASSERT_EQ(ProgressPercent(k, n), glossomat::testing::ModelPercent(k, n)) << k << " / " << n;
    }
  }
  // The fixed seed makes a failure repeatable; the + 1 keeps n from being 0, which the next
  // remainder divides by.
  std::mt19937_64 random(12345);
  for (int i = 0; i < 200000; ++i) {
    const auto n = static_cast<std::int64_t>(random() % 2'000'000'000 + 1);
    const auto k = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(n));
    ASSERT_EQ(ProgressPercent(k, n), glossomat::testing::ModelPercent(k, n)) << k << " / " << n;
  }
}

TEST(PercentChangePoints, SegmentsAgreeWithEveryStep) {
  for (std::int64_t n : {1, 2, 3, 4, 8, 40, 101, 199, 200, 397, 400, 1000, 65537}) {
    const PercentChangePoints firstStep = FindPercentChangePoints(n);
    // With the ends pinned to 0 and n, no step can fall outside the segments.
    EXPECT_EQ(firstStep[0], 0);
    EXPECT_EQ(firstStep[101], n);
    // A percentage that is skipped has an empty segment: for n = 2, entries 1 to 50 are 1 and
    // entries 51 to 101 are 2, so only 0 and 50 hold a step.
    for (int v = 0; v <= 100; ++v) {
      for (auto k = firstStep[static_cast<std::size_t>(v)];
           k < firstStep[static_cast<std::size_t>(v) + 1]; ++k) {
        ASSERT_EQ(ProgressPercent(k, n), v) << k << " / " << n;
      }
    }
  }
}

// For long texts, each change point checked at its edges: the step before it
// shows less, the step itself at least the value (the percentage never falls).
TEST(PercentChangePoints, EdgesOfLongTexts) {
  for (std::int64_t n : {std::int64_t{10'000'002}, std::int64_t{2'147'483'647},
                         std::int64_t{1} << 40, std::int64_t{999'999'999'989}}) {
    const PercentChangePoints firstStep = FindPercentChangePoints(n);
    for (std::size_t v = 1; v <= 100; ++v) {
      const std::int64_t k = firstStep[v];
      ASSERT_GE(k, firstStep[v - 1]);
      if (k > 0) {
        ASSERT_LT(ProgressPercent(k - 1, n), static_cast<int>(v)) << v << " of " << n;
      }
      // A change point equal to n means no step reaches v, so there is nothing to check.
      if (k < n) {
        ASSERT_GE(ProgressPercent(k, n), static_cast<int>(v)) << v << " of " << n;
      }
    }
  }
}

}  // namespace
}  // namespace glossomat
