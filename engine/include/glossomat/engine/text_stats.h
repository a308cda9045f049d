#pragma once

#include <cstdint>

namespace glossomat {

// The figures of one analysis pass. Every count is in UTF-16 code units and
// is zero or more; Letters includes RussianLetters and LatinLetters.
struct TTextStats {
  std::int32_t TotalChars = 0;
  std::int32_t Spaces = 0;
  std::int32_t CharsWithoutSpaces = 0;
  std::int32_t Letters = 0;
  std::int32_t RussianLetters = 0;
  std::int32_t LatinLetters = 0;
  std::int32_t Digits = 0;
  std::int32_t Commas = 0;
  std::int32_t FullStops = 0;
  std::int32_t OtherChars = 0;
  std::int32_t Words = 0;
  std::int32_t DistinctWords = 0;
  std::int32_t StopWordHits = 0;

  friend bool operator==(const TTextStats&, const TTextStats&) = default;
};

}  // namespace glossomat
