#pragma once

#include <cstdint>
#include <optional>

#include "analyze_input.h"
#include "glossomat/engine/word_freq_list.h"
#include "list_options.h"
#include "merged_word_list.h"
#include "report.h"

namespace glossomat::cli {

// The one block of --total: the figures of the texts summed in 64 bits, and
// their words counted in one table in the order the texts come, so that the
// corpus costs one table's memory rather than a merged list beside each
// text's own. A short text may be counted apart, in its report's own table,
// which Add then joins to the corpus's. A long one is counted into the
// corpus's table, in turn: TableFor, once the input is open, gives the table
// to count it into; then comes Add, once it is read whole, or Drop, if it
// failed, which takes back all it counted.
class CorpusTotal {
 public:
  // Whether a text of at most `mostUnits` code units (unknown for a pipe)
  // is short enough to be counted apart, beside others.
  static bool CountedApart(std::optional<std::int64_t> mostUnits);
  // A text as long as the words already counted (or a pipe, whose length is
  // not known) is counted straight into the corpus's table, marked so that
  // it can be taken back; a shorter one in its report's own table (the
  // table given is null), so that marking never costs more than the text.
  CountingTable TableFor(std::optional<std::int64_t> mostUnits);
  // The input, counted as TableFor chose or apart.
  void Add(Report&& report);
  // The input failed: nothing it counted remains.
  void Drop();
  // Inputs counted apart into another total, in order, as TakeCounted gave
  // them: joined as if each had been added here.
  void AddCounted(Block&& counted);
  // The total, its list finished as the options ask (see FinishBlock).
  Block Finish(const ListOptions& options);
  // The total as counted: its list in order of first appearance, read by
  // ForEachListed, not yet ordered, cut or grouped.
  Block TakeCounted();

 private:
  // Moves the table's words into the merged list of 64-bit counts and
  // empties it: a table holds no more than one text's code units, which
  // keeps its 32-bit counts and offsets in range.
  void SetTableAside();

  Block block_;
  TWordFreqList table_;
  std::int64_t tableUnits_ = 0;                  // of the texts counted in table_
  std::optional<TWordFreqList::TextMark> mark_;  // a text being counted in table_
  MergedWordList setAside_;                      // the words of full tables before
};

}  // namespace glossomat::cli
