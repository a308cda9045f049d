#pragma once

#include <span>

#include "glossomat/base/large_array.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/lemmas/lemma_table.h"
#include "glossomat/lemmas/lemmatizer.h"

namespace glossomat::lemmas {

// The lemmas of a list (distinct folded words in order of first appearance,
// stop words left out) with the totals of their forms, most first, equal
// totals in the order of their first form: GroupByLemma's groups ordered by
// count, without their forms, for a caller that lists the lemmas alone. A
// word views the table, or the list for a form the dictionary lacks.
//
// The list is read where it lies (a table's own entries are not copied).
// A list of many words is grouped on up to `threads` threads (0: one per
// processor), a thread for each 16 Ki words; the result does not depend on
// how many.
LargeArray<WordCount> LemmaTotals(const LemmaTable& table, const TWordFreqList& list,
                                  unsigned threads = 0);
LargeArray<WordCount> LemmaTotals(const LemmaTable& table, std::span<const WordCount> list,
                                  unsigned threads = 0);

}  // namespace glossomat::lemmas
