#pragma once

#include <cstddef>
#include <cstdint>

namespace glossomat::detail {

// How many CR LF pairs lie wholly within units[0 .. count).
std::int64_t CountCrLf(const char16_t* units, std::size_t count);

}  // namespace glossomat::detail
