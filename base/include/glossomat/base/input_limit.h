#pragma once

#include <cstdint>

namespace glossomat {

// The longest text the window's input takes, in UTF-16 code units: below ten
// million, so that no figure of it needs more than the seven digits its
// labels are made wide enough for. Benchmarks measure texts of this length.
inline constexpr std::int64_t kInputLimit = 9'999'999;

}  // namespace glossomat
