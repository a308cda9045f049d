#include "glossomat/base/large_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace glossomat {
namespace {

// Grown from nothing past the size where a block is mapped on its own, then
// well past it (remapped): every value kept through each move, and copies
// and moves hold the same values.
TEST(LargeArray, GrowsSmallToLargeKeepingEveryValue) {
  constexpr std::uint32_t kCount = 3'000'000;  // 12 MB
  LargeArray<std::uint32_t> values;
  for (std::uint32_t i = 0; i < kCount; ++i) values.push_back(i * 7);
  ASSERT_EQ(values.size(), kCount);
  std::uint32_t wrong = 0;
  for (std::uint32_t i = 0; i < kCount; ++i) wrong += values[i] != i * 7 ? 1u : 0u;
  EXPECT_EQ(wrong, 0u);

  const LargeArray<std::uint32_t> copy = values;
  ASSERT_EQ(copy.size(), kCount);
  EXPECT_EQ(copy[kCount - 1], (kCount - 1) * 7);
  EXPECT_NE(copy.data(), values.data());

  LargeArray<std::uint32_t> moved = std::move(values);
  EXPECT_EQ(moved.size(), kCount);
  EXPECT_EQ(moved[12345], 12345u * 7);
  EXPECT_TRUE(values.empty());  // NOLINT(bugprone-use-after-move): a move empties the array
}

TEST(LargeArray, StartsZeroedSmallOrLarge) {
  for (const std::size_t count : {std::size_t{1}, std::size_t{100}, std::size_t{1} << 20}) {
    LargeArray<std::uint64_t> values(count);
    ASSERT_EQ(values.size(), count);
    std::size_t nonZero = 0;
    for (const std::uint64_t value : values) nonZero += value != 0 ? 1u : 0u;
    EXPECT_EQ(nonZero, 0u) << count;
  }
}

// A vector on the large-block allocator, grown from small (the usual heap)
// through the huge-page blocks, then shrunk and freed: its values through
// every move, as a std::vector keeps them (under the sanitizers, also that
// each block is freed as it was taken).
TEST(LargeVector, GrowsThroughTheLargeBlocksKeepingEveryValue) {
  constexpr std::uint32_t kCount = 1'500'000;  // 6 MB, past a huge page
  LargeVector<std::uint32_t> values;
  for (std::uint32_t i = 0; i < kCount; ++i) values.push_back(i * 3);
  std::uint32_t wrong = 0;
  for (std::uint32_t i = 0; i < kCount; ++i) wrong += values[i] != i * 3 ? 1u : 0u;
  EXPECT_EQ(wrong, 0u);
  values.resize(1000);
  values.shrink_to_fit();
  EXPECT_EQ(values[999], 999u * 3);
  const LargeVector<std::uint32_t> filled(200'000, 7);  // 800 KB: one huge page
  EXPECT_EQ(std::count(filled.begin(), filled.end(), 7u), 200'000);
}

// Room reserved past the end is kept, with what was written there, through
// a move of the block.
TEST(LargeArray, RoomPastTheEndKeepsWhatWasWrittenThere) {
  LargeArray<std::uint64_t> values;
  values.push_back(1);
  values.ReserveMore(4);
  values.data()[1] = 42;
  values.ReserveMore(1'000'000);  // 8 MB: the block moves
  EXPECT_EQ(values.data()[0], 1u);
  EXPECT_EQ(values.data()[1], 42u);
  EXPECT_EQ(values.size(), 1u);
}

// Paged arrays joined end to end: each part's values where it was placed,
// through parts grown past their first room, an empty part and one of a
// single value, and the joined array grows on as any other.
TEST(LargeArray, PagedPartsJoinWithEveryValueWhereItWasPlaced) {
  const std::size_t page = LargeArray<std::uint64_t>::PageValues();
  const std::size_t sizes[] = {3 * page + 5, 0, 1, 700'000, page};
  std::vector<LargeArray<std::uint64_t>> parts;
  std::vector<std::size_t> starts;
  std::size_t next = 0;
  for (std::size_t part = 0; part < std::size(sizes); ++part) {
    parts.push_back(LargeArray<std::uint64_t>::Paged(page));
    for (std::size_t i = 0; i < sizes[part]; ++i) parts.back().push_back(part * 10'000'000 + i);
    starts.push_back(next);
    next += (sizes[part] + page - 1) / page * page + page;  // a page apart
  }
  const std::size_t size = starts.back() + sizes[std::size(sizes) - 1];
  LargeArray<std::uint64_t> joined = LargeArray<std::uint64_t>::JoinPaged(parts, starts, size);
  ASSERT_EQ(joined.size(), size);
  std::size_t wrong = 0;
  for (std::size_t part = 0; part < std::size(sizes); ++part) {
    EXPECT_TRUE(parts[part].empty()) << part;
    for (std::size_t i = 0; i < sizes[part]; ++i) {
      wrong += joined[starts[part] + i] != part * 10'000'000 + i ? 1u : 0u;
    }
  }
  EXPECT_EQ(wrong, 0u);
  joined.ReserveMore(3'000'000);  // 24 MB: past the joined block's room
  joined.push_back(42);
  EXPECT_EQ(joined[starts[3] + 699'999], 3u * 10'000'000 + 699'999);
  EXPECT_EQ(joined[size], 42u);
}

}  // namespace
}  // namespace glossomat
