// The letter rule of char_classes.h in the form the vector scans test it:
// a union of a few runs of code units, each a range or a single unit. The
// rule stays written once, in IsLetter; this form is checked against it for
// every code unit when the engine is compiled.
#pragma once

#include "glossomat/engine/char_classes.h"

namespace glossomat::detail {

// À: from the first unit past the Latin-1 signs up to the end of the letter
// range, every unit is a letter but × and ÷.
inline constexpr char16_t kUpperLettersFirst = kLatin1SignsLast + 1;

constexpr bool IsLetterByRuns(char16_t c) {
  const bool upper =
      c >= kUpperLettersFirst && c <= kLetterLast && c != kMultiplicationSign && c != kDivisionSign;
  return IsLatin(c) || upper || c == kSoftHyphen || c == kSmallYo;
}

constexpr bool RunsAgreeWithTheRule() {
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    if (IsLetterByRuns(static_cast<char16_t>(c)) != IsLetter(static_cast<char16_t>(c))) {
      return false;
    }
  }
  return true;
}
static_assert(RunsAgreeWithTheRule());

}  // namespace glossomat::detail
