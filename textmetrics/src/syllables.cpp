/*
 * Feeds a word unit by unit to a fresh counter, then returns its total.
 */
#include "glossomat/textmetrics/syllables.h"

#include "unit_kinds.h"
#include "word_syllables.h"

namespace glossomat::textmetrics {

std::int32_t SyllablesOf(std::u16string_view word) {
  const detail::UnitKinds& kinds = detail::Kinds();
  detail::WordSyllables counter;
  // A surrogate pair arrives as two separate units.
  for (const char16_t c : word) counter.Add(c, kinds[c]);
  return counter.Total();
}

}  // namespace glossomat::textmetrics
