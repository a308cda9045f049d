// The scan of unit_scan.h on 256-bit vectors, for processors with AVX2. It
// lives in a file of its own, the only one built for AVX2, and calls no
// shared inline code, so that no AVX2 instruction reaches code that other
// processors run. cpu_features says whether it may run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "unit_scan.h"

namespace glossomat::detail {

// Scans the longest prefix of units[0 .. count) that is a whole number of
// 32-unit steps, as ScanUnits does, except that it only sets letter bits (the
// caller clears them first). Returns the prefix length.
std::size_t ScanUnitsAvx2(const char16_t* units, std::size_t count, char16_t* folded,
                          std::uint64_t* letters, UnitCounts& counts);

}  // namespace glossomat::detail
