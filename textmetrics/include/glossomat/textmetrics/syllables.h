#pragma once

#include <cstdint>
#include <string_view>

namespace glossomat::textmetrics {

// The syllables of one word (a run of letters as the analysis cuts it): its
// Russian vowels, plus its runs of Latin vowels (a e i o u y), less one for
// a closing silent "e" (after a Latin consonant other than "l", in a word of
// two or more Latin vowel runs); at least 1. Either case counts.
std::int32_t SyllablesOf(std::u16string_view word);

}  // namespace glossomat::textmetrics
