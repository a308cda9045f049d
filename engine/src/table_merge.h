// Adds one table to another on the calling thread (a corpus's texts).
#pragma once

#include "glossomat/engine/word_freq_list.h"

namespace glossomat::detail {

class TableMerge {
 public:
  // Adds every entry of `from` to `into`, in `from`'s order: a word new to
  // `into` is appended, a known one gains its count. `from`'s entries are
  // listed (its passes ended).
  static void Add(TWordFreqList& into, const TWordFreqList& from);
};

}  // namespace glossomat::detail
