#include "glossomat/base/large_array.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "glossomat/base/huge_pages.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace glossomat::detail {
namespace {

#if defined(__linux__) && defined(MREMAP_MAYMOVE)

constexpr std::size_t kHugePage = kHugePageBytes;
// From a huge page on, a block is mapped on its own; below, a huge page
// would round it up by more than it holds.
constexpr std::size_t kLargeBlock = kHugePage;

bool IsLarge(std::size_t bytes) {
  return bytes >= kLargeBlock;
}
// A large block's mapping: whole huge pages, which the system also places
// on a huge page's boundary.
std::size_t MappedBytes(std::size_t bytes) {
  return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

void* MapBlock(std::size_t bytes) {
  void* const block =
      mmap(nullptr, MappedBytes(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  AdviseHugePages(block, MappedBytes(bytes));
  return block;
}

#else

bool IsLarge(std::size_t) {
  return false;
}

#endif

}  // namespace

void* AllocateZeroedBlock(std::size_t bytes) {
#if defined(__linux__) && defined(MREMAP_MAYMOVE)
  // A fresh mapping reads as zeros without being written.
  if (IsLarge(bytes)) return MapBlock(bytes);
#endif
  void* const block = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* ResizeBlock(void* block, std::size_t oldBytes, std::size_t newBytes) {
  if (block == nullptr) return AllocateZeroedBlock(newBytes);
  if (!IsLarge(oldBytes) && !IsLarge(newBytes)) {
    void* const resized = std::realloc(block, newBytes == 0 ? 1 : newBytes);
    if (resized == nullptr) throw std::bad_alloc();
    return resized;
  }
#if defined(__linux__) && defined(MREMAP_MAYMOVE) && !defined(__SANITIZE_THREAD__)
  // (ThreadSanitizer does not follow mremap: pages moved away from one
  // thread's array and mapped anew for another's read as a race there.)
  if (IsLarge(oldBytes) && IsLarge(newBytes)) {
    if (MappedBytes(oldBytes) == MappedBytes(newBytes)) return block;
    // The pages move with their mapping, not copied; their huge-page
    // advice moves with them.
    void* const resized =
        mremap(block, MappedBytes(oldBytes), MappedBytes(newBytes), MREMAP_MAYMOVE);
    if (resized != MAP_FAILED) {
      AdviseHugePages(resized, MappedBytes(newBytes));
      return resized;
    }
    // Where the mapping cannot move (valgrind, for one, refuses some
    // moves), a copy does the same.
  }
#endif
  // Across the threshold, or not remapped: a copy of the smaller block's bytes.
  void* const resized = AllocateZeroedBlock(newBytes);
  std::memcpy(resized, block, oldBytes < newBytes ? oldBytes : newBytes);
  FreeBlock(block, oldBytes);
  return resized;
}

void FreeBlock(void* block, std::size_t bytes) {
  if (block == nullptr) return;
#if defined(__linux__) && defined(MREMAP_MAYMOVE)
  if (IsLarge(bytes)) {
    munmap(block, MappedBytes(bytes));
    return;
  }
#endif
  std::free(block);
}

}  // namespace glossomat::detail
