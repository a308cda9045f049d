// Fresh memory costs a page fault for every 4 KB first written, and on a
// virtual machine each fault costs microseconds: ten million characters are
// five thousand faults, tens of milliseconds. Large blocks that are about to
// be written whole ask for huge pages instead.
#pragma once

#include <cstddef>

namespace glossomat {

// The size of a huge page on x86-64 (and the usual one elsewhere).
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks the system to back the whole 2 MB pages inside a block with huge
// pages when they are first written. Only a hint: the block works the same
// without it, and on a system without huge pages nothing is asked.
void AdviseHugePages(void* block, std::size_t bytes);

}  // namespace glossomat
