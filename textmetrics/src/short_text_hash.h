// A quick hash for the few code units of a window or an abbreviation's end:
// the library's byte hash costs more than the rest of their lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace glossomat::textmetrics::detail {

struct ShortTextHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view text) const {
    std::uint64_t hash = 0x9E3779B97F4A7C15u ^ text.size();
    for (const char16_t unit : text) hash = (hash ^ unit) * 0x100000001B3u;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }
};

struct ShortTextEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
};

}  // namespace glossomat::textmetrics::detail
