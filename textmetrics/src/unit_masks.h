// The classes the metrics' scan asks of a text, as bit masks of up to 64
// code units at a time: words, syllables and the candidates for sentence
// terminators then come from a few operations per mask instead of a table
// look-up and a branch per unit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glossomat::textmetrics::detail {

// Bit i stands for units[i]; bits past the units given are 0.
struct UnitMasks {
  std::uint64_t letters = 0;         // kLetter
  std::uint64_t russianVowels = 0;   // kRussianVowel
  std::uint64_t latinVowels = 0;     // kLatinVowel
  std::uint64_t latinE = 0;          // "e" or "E"
  std::uint64_t consonantsNotL = 0;  // kLatinConsonantNotL
  // Every unit that may be a terminator, a line break or a high surrogate:
  // no letter, and either ". ! ? CR LF", NEL or from kOthersFrom on. The
  // table says which.
  std::uint64_t others = 0;
};

constexpr std::size_t kMaskUnits = 64;

// Past ASCII, NEL (U+0085) ends a line, and the next unit that ends a
// sentence or a line is the Armenian full stop (the unit test checks it
// against the table): the Latin, Greek and Cyrillic units between, the
// no-break space among them, are never looked up.
constexpr char16_t kNextLine = 0x0085;
constexpr char16_t kOthersFrom = 0x0589;

// Classifies units[0 .. count), count <= kMaskUnits.
UnitMasks ClassifyUnits(const char16_t* units, std::size_t count);
// Classifies `blocks` whole blocks of kMaskUnits units from `units` into
// masks[0 .. blocks): the vector code's constants are set up once for them
// all, not once a block.
void ClassifyBlocks(const char16_t* units, std::size_t blocks, UnitMasks* masks);

#if defined(__SSE2__)
// ClassifyUnits of kMaskUnits units on SSE2, whatever the processor has.
UnitMasks ClassifySixtyFourSse2(const char16_t* units);
#endif

// The same from the table a unit at a time, which the vector code must
// agree with.
UnitMasks ClassifyUnitsByTable(const char16_t* units, std::size_t count);

}  // namespace glossomat::textmetrics::detail
