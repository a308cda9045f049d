// The order of folded words in a Russian list: the Russian alphabet with ё
// beside е (а б в г д е ё ж ...), then the Latin alphabet, then any other
// letters by their code. A word sorts before the longer words it begins.
#pragma once

#include <string>
#include <string_view>

namespace glossomat::concordance {

// A key that compares, code unit by code unit, as the folded words do in
// that order. Е and ё weigh the same at first, so that «еж» < «ёжик» <
// «ежиха»; where that is all that tells two words apart, the one with е in
// the first place they differ comes first («все» < «всё»). The soft hyphen
// weighs nothing at first, as it is no letter of the word's spelling.
std::u16string CollationKey(std::u16string_view folded);

}  // namespace glossomat::concordance
