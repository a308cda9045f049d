// CountCrLf on 256-bit vectors, for processors with AVX2 (see
// unit_scan_avx2.h for why it lives in a file of its own).
#pragma once

#include <cstddef>
#include <cstdint>

namespace glossomat::detail {

// Adds to `pairs` the CR LF pairs that start in the longest prefix of
// units[0 .. count - 1) that is a whole number of 16-unit steps; returns the
// prefix length.
std::size_t CountCrLfAvx2(const char16_t* units, std::size_t count, std::int64_t& pairs);

}  // namespace glossomat::detail
