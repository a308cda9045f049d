// The classes of a run of code units, their folded form and a bit mask of
// the letters, in one go over the units.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glossomat::detail {

// How many code units of each class a pass has seen; the other classes'
// counts follow from these and the length.
struct UnitCounts {
  std::int64_t spaces = 0;
  std::int64_t commas = 0;
  std::int64_t fullStops = 0;
  std::int64_t digits = 0;
  std::int64_t latin = 0;
  std::int64_t russian = 0;
  std::int64_t letters = 0;  // Latin, Russian and the other letters

  UnitCounts& operator+=(const UnitCounts& other);
};

// The most code units one ScanUnits call takes.
inline constexpr std::size_t kScanUnits = 2048;

// Reads units[0 .. count), count <= kScanUnits: adds their classes to
// `counts`, writes each folded with FoldRuEn to `folded`, and sets bit i % 64
// of letters[i / 64] exactly when unit i is a letter (clearing the others).
void ScanUnits(const char16_t* units, std::size_t count, char16_t* folded, std::uint64_t* letters,
               UnitCounts& counts);

}  // namespace glossomat::detail
