/*
 * Folds a word one code unit at a time, so its length never changes.
 */
#include "glossomat/engine/case_folding.h"

namespace glossomat {

std::u16string LowerCaseRuEn(std::u16string_view word) {
  std::u16string folded(word);
  for (char16_t& c : folded) c = FoldRuEn(c);
  return folded;
}

}  // namespace glossomat
