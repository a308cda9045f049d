// What the metrics' scan asks of each UTF-16 code unit, looked up in one
// table of 65,536 bytes.
#pragma once

#include <array>
#include <cstdint>

namespace glossomat::textmetrics::detail {

enum UnitKind : std::uint8_t {
  kLetter = 1,        // a letter as the analysis defines it: words are runs of these
  kRussianVowel = 2,  // а е ё и о у ы э ю я, either case
  kLatinVowel = 4,    // a e i o u y, either case
  kLatinConsonantNotL = 8,
  kTerminator = 16,      // ends a sentence in ICU's rules: "." "!" "?" "…" and the like
  kParagraphEnd = 32,    // CR, LF, NEL, line and paragraph separators
  kSentenceLetter = 64,  // a letter in ICU's sentence rules (upper, lower or other)
  kHighSurrogate = 128,  // the code point it begins is looked up on its own
};

using UnitKinds = std::array<std::uint8_t, 0x10000>;

// Built once from the analysis's character classes and ICU's properties.
const UnitKinds& Kinds();

// The sentence-rule kinds (kTerminator, kParagraphEnd, kSentenceLetter) of a
// code point outside the Basic Multilingual Plane.
std::uint8_t SupplementaryKinds(char32_t codePoint);

}  // namespace glossomat::textmetrics::detail
