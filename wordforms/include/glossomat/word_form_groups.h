#pragma once

#include <span>
#include <vector>

#include "glossomat/counted_word.h"

namespace glossomat {

// Groups the forms of a frequency list by their stem (see WordStemmer). Each
// group becomes one entry: its most frequent form (the first seen on a tie)
// with the sum of its forms' counts. `forms` are distinct folded words in
// order of first appearance; the groups come in the order of their first form.
std::vector<CountedWord> GroupWordForms(std::span<const CountedWord> forms);

}  // namespace glossomat
