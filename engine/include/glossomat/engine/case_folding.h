#pragma once

#include <string>
#include <string_view>

namespace glossomat {

// Folds Russian capitals А..Я and Ё, and Latin capitals A..Z, to their small
// letters; every other code unit (É, Greek, Ǆ, ...) stays as it is. The result
// has the same length as the word.
std::u16string LowerCaseRuEn(std::u16string_view word);

// The folding of one code unit, for callers that fold in place.
constexpr char16_t FoldRuEn(char16_t c) {
  if (c >= u'А' && c <= u'Я') return static_cast<char16_t>(c + (u'а' - u'А'));
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + (u'a' - u'A'));
  if (c == u'Ё') return u'ё';
  return c;
}

// The other code unit FoldRuEn folds to the small letter `small` (its
// capital), or `small` itself where there is none.
constexpr char16_t CapitalRuEn(char16_t small) {
  if (small >= u'а' && small <= u'я') return static_cast<char16_t>(small - (u'а' - u'А'));
  if (small >= u'a' && small <= u'z') return static_cast<char16_t>(small - (u'a' - u'A'));
  if (small == u'ё') return u'Ё';
  return small;
}

}  // namespace glossomat
