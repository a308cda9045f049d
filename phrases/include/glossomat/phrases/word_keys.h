// The key a word is grouped under in phrases and repetitions. Without one,
// a word is its folded form; a caller may bring another grouping (a
// word's lemma) by giving a WordKeys.
#pragma once

#include <string_view>

namespace glossomat::phrases {

class WordKeys {
 public:
  virtual ~WordKeys() = default;
  // The key of a folded word (as the analysis folds words). The view stays
  // valid until the next call on the same object; an implementation may
  // keep what it found, so one object serves one thread.
  virtual std::u16string_view KeyOf(std::u16string_view folded) = 0;
};

}  // namespace glossomat::phrases
