#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "glossomat/wordforms/counted_word.h"

namespace glossomat {

// Groups the forms of a frequency list by their stem (see WordStemmer). Each
// group becomes one entry: its most frequent form (the first seen on a tie)
// with the sum of its forms' counts. `forms` are distinct folded words in
// order of first appearance; the groups come in the order of their first form.
std::vector<CountedWord> GroupWordForms(std::span<const CountedWord> forms);

// The same groups, with the group of each form: for callers that show a
// group's forms too.
struct WordFormGrouping {
  std::vector<CountedWord> groups;
  std::vector<std::size_t> groupOfForm;  // by index into `forms`
};
WordFormGrouping GroupWordFormsWithMembers(std::span<const CountedWord> forms);

}  // namespace glossomat
