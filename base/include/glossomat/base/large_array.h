// Memory for the word table's arrays, which grow to megabytes. A large
// block comes straight from the system in whole huge pages, so that its
// first writes cost a page fault per 2 MB rather than per 4 KB (on a
// virtual machine five thousand faults are tens of milliseconds), and
// grows by remapping, so that its old and new pages never both take memory
// and its spare capacity takes none until written. A small block is the
// allocator's, as usual.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "glossomat/base/huge_pages.h"

namespace glossomat::detail {

// A zeroed block of `bytes`; throws std::bad_alloc.
void* AllocateZeroedBlock(std::size_t bytes);
// The block of `oldBytes` at `block` (null for none) made `newBytes` long,
// keeping its first bytes: the block may move. What lies past the old
// bytes is not zeroed. Throws std::bad_alloc, leaving the old block.
void* ResizeBlock(void* block, std::size_t oldBytes, std::size_t newBytes);
// Frees a block of `bytes` (null does nothing).
void FreeBlock(void* block, std::size_t bytes);

// Paged blocks: mapped on their own in pages of the usual size (never huge
// ones, so that a small block takes a few pages, not 2 MB), grown by
// remapping, and movable page by page into a large block (JoinPagedBlocks)
// without a copy. Elsewhere they are the allocator's, as small blocks are.
std::size_t PageBytes();
// The block of `oldBytes` at `block` (null for none) made `newBytes` long,
// keeping its first bytes; past them it is zero when new, else unset.
void* ResizePagedBlock(void* block, std::size_t oldBytes, std::size_t newBytes);
void FreePagedBlock(void* block, std::size_t bytes);
// A large block (as AllocateZeroedBlock makes) of `bytes`, holding part i's
// first usedBytes[i] at starts[i] (page multiples, each past the pages of
// the part before); what lies between is unset. Each part (of partBytes[i],
// paged if paged[i]) is taken: its pages move where the system can move
// them, else it is copied and freed.
void* JoinPagedBlocks(std::span<void* const> parts, std::span<const std::size_t> partBytes,
                      std::span<const bool> paged, std::span<const std::size_t> usedBytes,
                      std::span<const std::size_t> starts, std::size_t bytes);

}  // namespace glossomat::detail

namespace glossomat {

// An allocator for a std::vector of a list's size, made once and filled:
// from half a megabyte on, its block is such a mapping in huge pages
// (rounded up to one), so that filling it costs a page fault or a few
// rather than one per 4 KB; a smaller one is the allocator's, as usual.
template <typename T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {
  }  // NOLINT: converts as allocators do

  T* allocate(std::size_t count) {
    return static_cast<T*>(detail::AllocateZeroedBlock(Bytes(count)));
  }
  void deallocate(T* values, std::size_t count) noexcept {
    detail::FreeBlock(values, Bytes(count));
  }
  template <typename U>
  friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator<U>&) {
    return true;
  }

 private:
  static constexpr std::size_t kFromBytes = std::size_t{1} << 19;
  static std::size_t Bytes(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    return bytes >= kFromBytes ? std::max(bytes, kHugePageBytes) : bytes;
  }
};

// A vector in such blocks.
template <typename T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;

// An array of plain values in such a block: made zeroed, grown at the end.
template <typename T>
class LargeArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  LargeArray() = default;
  // `count` zeros.
  explicit LargeArray(std::size_t count)
      : values_(static_cast<T*>(detail::AllocateZeroedBlock(count * sizeof(T)))),
        size_(count),
        capacity_(count) {}
  LargeArray(const LargeArray& other) : LargeArray() { *this = other; }
  LargeArray& operator=(const LargeArray& other) {
    if (this == &other) return *this;
    size_ = 0;
    if (other.size_ > 0) std::memcpy(Append(other.size_), other.values_, other.size_ * sizeof(T));
    return *this;
  }
  LargeArray(LargeArray&& other) noexcept { swap(other); }
  LargeArray& operator=(LargeArray&& other) noexcept {
    LargeArray(std::move(other)).swap(*this);
    return *this;
  }
  ~LargeArray() { Free(); }

  // An empty array in a paged block (see ResizePagedBlock) with room for
  // `room` values, which takes no memory until written: arrays that are to
  // be joined end to end (JoinPaged) without a copy.
  static LargeArray Paged(std::size_t room) {
    LargeArray array;
    array.paged_ = true;
    array.ReserveMore(room);
    return array;
  }
  // The values a page holds: paged arrays are joined at multiples of it.
  static std::size_t PageValues() { return detail::PageBytes() / sizeof(T); }
  // One array of `size` values holding each part's values from starts[i]
  // (a multiple of PageValues(), past the pages of the part before, which
  // end at its size rounded up to a page); what lies between is unset. The
  // parts' pages move, uncopied where the system can move them (paged
  // parts), and the parts are left empty.
  static LargeArray JoinPaged(std::span<LargeArray> parts, std::span<const std::size_t> starts,
                              std::size_t size) {
    std::vector<void*> blocks;
    std::vector<std::size_t> partBytes;
    std::vector<std::size_t> usedBytes;
    std::vector<std::size_t> startBytes;
    std::unique_ptr<bool[]> paged(new bool[parts.size()]);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      blocks.push_back(parts[i].values_);
      partBytes.push_back(parts[i].capacity_ * sizeof(T));
      paged[i] = parts[i].paged_;
      usedBytes.push_back(parts[i].size_ * sizeof(T));
      startBytes.push_back(starts[i] * sizeof(T));
    }
    // At least a huge page, so that it is freed and grown as a large block.
    const std::size_t bytes = std::max(size * sizeof(T), kHugePageBytes);
    LargeArray joined;
    joined.values_ = static_cast<T*>(
        detail::JoinPagedBlocks(blocks, partBytes, std::span<const bool>(paged.get(), parts.size()),
                                usedBytes, startBytes, bytes));
    for (LargeArray& part : parts) {
      part.values_ = nullptr;
      part.size_ = 0;
      part.capacity_ = 0;
    }
    joined.size_ = size;
    joined.capacity_ = bytes / sizeof(T);
    return joined;
  }

  void swap(LargeArray& other) noexcept {
    std::swap(values_, other.values_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(paged_, other.paged_);
  }

  T* data() const { return values_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) const { return values_[i]; }
  T* begin() const { return values_; }
  T* end() const { return values_ + size_; }

  // Room for `more` values at the end, their contents unset, returning the
  // first; the array may move.
  T* Append(std::size_t more) {
    ReserveMore(more);
    T* const at = values_ + size_;
    size_ += more;
    return at;
  }
  void push_back(T value) { *Append(1) = value; }
  // Keeps the first `count` values, count <= size(); the room stays.
  void Truncate(std::size_t count) { size_ = std::min(size_, count); }
  // Room for `more` values past the end without taking them: the array may
  // move, keeping what was written there.
  void ReserveMore(std::size_t more) {
    if (size_ + more <= capacity_) return;
    std::size_t capacity = std::max({size_ + more, 2 * capacity_, kFewest});
    if (paged_) {
      // Whole pages, which the block takes anyway.
      const std::size_t page = detail::PageBytes();
      capacity = (capacity * sizeof(T) + page - 1) / page * page / sizeof(T);
      values_ = static_cast<T*>(
          detail::ResizePagedBlock(values_, capacity_ * sizeof(T), capacity * sizeof(T)));
    } else {
      values_ = static_cast<T*>(
          detail::ResizeBlock(values_, capacity_ * sizeof(T), capacity * sizeof(T)));
    }
    capacity_ = capacity;
  }

 private:
  static constexpr std::size_t kFewest = std::max<std::size_t>(1, 256 / sizeof(T));

  void Free() {
    if (paged_) {
      detail::FreePagedBlock(values_, capacity_ * sizeof(T));
    } else {
      detail::FreeBlock(values_, capacity_ * sizeof(T));
    }
  }

  T* values_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool paged_ = false;  // a paged block, not a large one
};

}  // namespace glossomat
