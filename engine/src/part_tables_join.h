// Joins the tables that the parts of one text were counted into, on several
// threads, so that the join does not leave all but one core idle.
#pragma once

#include <cstddef>
#include <span>

#include "glossomat/engine/word_freq_list.h"

namespace glossomat::detail {

class PartTablesJoin {
 public:
  // Adds every word of `parts` to `into` as adding the parts one after
  // another would (TableMerge::Add): each distinct word once, its counts
  // summed, the new words after those `into` held, in order of first
  // appearance (the items' first offsets). The parts' stop words are kept
  // too, with their counts summed, after the words. The work runs on
  // `threads` threads, the words shared out among them by hash; the parts
  // are left empty. `parts` must have ended their passes. Parts known to be
  // `disjoint`, no word in two of them, are only put in order.
  static void Join(TWordFreqList& into, std::span<TWordFreqList* const> parts, std::size_t threads,
                   bool disjoint = false);

 private:
  class Run;
};

}  // namespace glossomat::detail
