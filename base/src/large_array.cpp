#include "glossomat/base/large_array.h"

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <unistd.h>
#endif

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

std::size_t PageBytes() {
#if defined(__linux__)
  static const std::size_t bytes = [] {
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : std::size_t{4096};
  }();
  return bytes;
#else
  return 4096;
#endif
}

#if defined(__linux__) && defined(MREMAP_MAYMOVE) && !defined(__SANITIZE_THREAD__)
#define GLOSSOMAT_MOVES_PAGES 1
#endif

#if defined(GLOSSOMAT_MOVES_PAGES)
namespace {

std::size_t PagedBytes(std::size_t bytes) {
  const std::size_t page = PageBytes();
  return (std::max<std::size_t>(bytes, 1) + page - 1) / page * page;
}

}  // namespace
#endif

void* ResizePagedBlock(void* block, std::size_t oldBytes, std::size_t newBytes) {
#if defined(GLOSSOMAT_MOVES_PAGES)
  if (block == nullptr) {
    void* const mapped = mmap(nullptr, PagedBytes(newBytes), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_NOHUGEPAGE)
    // Small arrays in pages of their own: a huge page would take 2 MB.
    madvise(mapped, PagedBytes(newBytes), MADV_NOHUGEPAGE);
#endif
    return mapped;
  }
  if (PagedBytes(oldBytes) == PagedBytes(newBytes)) return block;
  void* const resized = mremap(block, PagedBytes(oldBytes), PagedBytes(newBytes), MREMAP_MAYMOVE);
  if (resized != MAP_FAILED) return resized;
  void* const copy = ResizePagedBlock(nullptr, 0, newBytes);
  std::memcpy(copy, block, std::min(oldBytes, newBytes));
  FreePagedBlock(block, oldBytes);
  return copy;
#else
  if (block == nullptr) return AllocateZeroedBlock(newBytes);
  return ResizeBlock(block, oldBytes, newBytes);
#endif
}

void FreePagedBlock(void* block, std::size_t bytes) {
  if (block == nullptr) return;
#if defined(GLOSSOMAT_MOVES_PAGES)
  munmap(block, PagedBytes(bytes));
#else
  FreeBlock(block, bytes);
#endif
}

void* JoinPagedBlocks(std::span<void* const> parts, std::span<const std::size_t> partBytes,
                      std::span<const bool> paged, std::span<const std::size_t> usedBytes,
                      std::span<const std::size_t> starts, std::size_t bytes) {
  char* joined = nullptr;
#if defined(GLOSSOMAT_MOVES_PAGES)
  // Mapped as a large block is, but without the huge-page advice: the
  // parts' pages come in as they are, and a huge page faulted in a gap
  // between them would take 2 MB for a few bytes.
  void* const mapped =
      mmap(nullptr, MappedBytes(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  joined = static_cast<char*>(mapped);
#else
  joined = static_cast<char*>(AllocateZeroedBlock(bytes));
#endif
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] == nullptr) continue;
#if defined(GLOSSOMAT_MOVES_PAGES)
    if (paged[i] && usedBytes[i] > 0) {
      // Its pages past the used ones go first, then the rest moves over
      // the joined block's own pages there.
      const std::size_t kept = PagedBytes(usedBytes[i]);
      bool moved = PagedBytes(partBytes[i]) == kept ||
                   mremap(parts[i], PagedBytes(partBytes[i]), kept, 0) != MAP_FAILED;
      moved = moved && mremap(parts[i], kept, kept, MREMAP_MAYMOVE | MREMAP_FIXED,
                              joined + starts[i]) != MAP_FAILED;
      if (moved) continue;
      std::memcpy(joined + starts[i], parts[i], usedBytes[i]);
      munmap(parts[i], kept);
      continue;
    }
#endif
    std::memcpy(joined + starts[i], parts[i], usedBytes[i]);
    if (paged[i]) {
      FreePagedBlock(parts[i], partBytes[i]);
    } else {
      FreeBlock(parts[i], partBytes[i]);
    }
  }
  return joined;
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
