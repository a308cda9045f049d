#include "glossomat/textmetrics/editor_counts.h"

#include <algorithm>
#include <cstring>

namespace glossomat::textmetrics {
namespace {

bool IsLineBreak(char16_t unit) {
  return unit == u'\n' || unit == u'\r';
}

struct WhiteAndBreaks {
  std::int64_t white = 0;
  std::int64_t breaks = 0;
};

// Eight units at a time in the compiler's portable vectors, without a
// branch on the text: with one per unit, every space cost a misprediction,
// and the metrics' scan, which waits on this, took 1.4 times as long.
using Units8 = std::uint16_t __attribute__((vector_size(16)));

Units8 Splat(std::uint16_t value) {
  return Units8{value, value, value, value, value, value, value, value};
}

// -1 in each lane that holds white space (see IsWhiteSpace), or a break.
[[gnu::always_inline]] inline Units8 WhiteLanes(Units8 u) {
  const Units8 white = (u == Splat(0x20)) | ((u - Splat(0x09)) <= Splat(4)) | (u == Splat(0x85)) |
                       (u == Splat(0xA0)) | (u == Splat(0x1680)) |
                       ((u - Splat(0x2000)) <= Splat(10)) | (u == Splat(0x2028)) |
                       (u == Splat(0x2029)) | (u == Splat(0x202F)) | (u == Splat(0x205F)) |
                       (u == Splat(0x3000));
  return white;
}

std::int64_t LaneSum(Units8 counts) {
  std::int64_t sum = 0;
  for (int lane = 0; lane < 8; ++lane) sum += counts[lane];
  return sum;
}

WhiteAndBreaks CountWhiteAndBreaks(const char16_t* units, std::size_t size) {
  WhiteAndBreaks counted;
  std::size_t i = 0;
  // Lane counts of at most 65,535 each: summed out every 8,192 blocks.
  while (size - i >= 8) {
    Units8 white = Splat(0);
    Units8 breaks = Splat(0);
    // 8,192 blocks of 8 units: 1,024 of 64, each of ASCII (most of an
    // English text, all of digits and spaces) counted with two of the
    // comparisons only.
    for (int group = 0; group < 1024 && size - i >= 64; ++group, i += 64) {
      Units8 u[8];
      std::memcpy(u, units + i, sizeof u);
      const Units8 any = u[0] | u[1] | u[2] | u[3] | u[4] | u[5] | u[6] | u[7];
      std::uint64_t halves[2];
      std::memcpy(halves, &any, sizeof halves);
      const bool ascii = ((halves[0] | halves[1]) & 0xFF80FF80FF80FF80u) == 0;
      // Below U+1000 (Latin, Greek and Cyrillic text) the white space past
      // ASCII is NEL and the no-break space only.
      const bool belowFourK = ((halves[0] | halves[1]) & 0xF000F000F000F000u) == 0;
      if (ascii) {
        for (const Units8& eight : u) {
          white -= (eight == Splat(0x20)) | ((eight - Splat(0x09)) <= Splat(4));
          breaks -= (eight == Splat(0x0A)) | (eight == Splat(0x0D));
        }
      } else if (belowFourK) {
        for (const Units8& eight : u) {
          white -= (eight == Splat(0x20)) | ((eight - Splat(0x09)) <= Splat(4)) |
                   (eight == Splat(0x85)) | (eight == Splat(0xA0));
          breaks -= (eight == Splat(0x0A)) | (eight == Splat(0x0D));
        }
      } else {
        for (const Units8& eight : u) {
          white -= WhiteLanes(eight);
          breaks -= (eight == Splat(0x0A)) | (eight == Splat(0x0D));
        }
      }
    }
    if (size - i < 64) {
      for (; size - i >= 8; i += 8) {
        Units8 u;
        std::memcpy(&u, units + i, sizeof u);
        white -= WhiteLanes(u);
        breaks -= (u == Splat(0x0A)) | (u == Splat(0x0D));
      }
    }
    counted.white += LaneSum(white);
    counted.breaks += LaneSum(breaks);
  }
  for (; i < size; ++i) {
    counted.white += IsWhiteSpace(units[i]) ? 1 : 0;
    counted.breaks += IsLineBreak(units[i]) ? 1 : 0;
  }
  return counted;
}

}  // namespace

void EditorCountScan::Feed(std::u16string_view part) {
  const WhiteAndBreaks counted = CountWhiteAndBreaks(part.data(), part.size());
  const std::int64_t breaks = counted.breaks;
  const std::int64_t white = counted.white;
  const auto units = static_cast<std::int64_t>(part.size());
  counts_.chars += units - breaks;
  counts_.charsWithoutSpaces += units - white;

  // Then the paragraphs, line by line: a line with text is passed over from
  // its first such unit to its end, and once no line break is left in the
  // part, not looked through at all (one long line is most of a text).
  const char16_t* at = part.data();
  const char16_t* const end = at + part.size();
  std::int64_t breaksLeft = breaks;
  while (at != end) {
    const char16_t unit = *at;
    if (IsLineBreak(unit)) {
      --breaksLeft;
      // The LF of a CR LF ends the line the CR ended already.
      if (!(unit == u'\n' && afterCr_)) {
        if (!lineHasText_) inParagraph_ = false;
        lineHasText_ = false;
      }
      afterCr_ = unit == u'\r';
      ++at;
      continue;
    }
    afterCr_ = false;
    if (lineHasText_) {
      at = breaksLeft == 0 ? end : std::find_if(at, end, IsLineBreak);
      continue;
    }
    if (!IsWhiteSpace(unit)) {
      lineHasText_ = true;
      if (!inParagraph_) ++counts_.paragraphs;
      inParagraph_ = true;
    }
    ++at;
  }
}

}  // namespace glossomat::textmetrics
