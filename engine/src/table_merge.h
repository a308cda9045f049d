// Joins the tables of passes that analysed parts of one text.
#pragma once

#include "glossomat/word_freq_list.h"

namespace glossomat::detail {

class TableMerge {
 public:
  // Adds every entry of `from` to `into`, in `from`'s order: a word new to
  // `into` is appended, a known one gains its count. `from`'s entries are
  // listed (its passes ended).
  static void Add(TWordFreqList& into, const TWordFreqList& from);
  // Puts the entries in order of first appearance, for tables whose parts
  // were not added in text order.
  static void SortByFirstAppearance(TWordFreqList& table);
};

}  // namespace glossomat::detail
