#pragma once

#include <cstdint>
#include <optional>

#include "analyze_input.h"
#include "glossomat/word_freq_list.h"
#include "list_options.h"
#include "merged_word_list.h"
#include "report.h"

namespace glossomat::cli {

// The one block of --total: the figures of the texts summed in 64 bits, and
// their words counted in one table in the order the texts come, so that the
// corpus costs one table's memory rather than a merged list beside each
// text's own. The inputs come one at a time: TableFor, when the input is
// open, gives the table to count its words into; then Add, once it is read
// whole, or Drop, if it failed, which takes back all it counted.
class CorpusTotal {
 public:
  // A text as long as the words already counted (or a pipe, whose length
  // is not known) is counted straight into the corpus's table, marked so that
  // it can be taken back; a shorter one into a table of its own, added once
  // whole, so that marking never costs more than the text.
  CountingTable TableFor(std::optional<std::int64_t> mostUnits);
  // The input counted into the table TableFor gave.
  void Add(const Report& report);
  // The input failed: nothing it counted remains.
  void Drop();
  // The total, its list finished as the options ask (see FinishBlock).
  Block Finish(const ListOptions& options);

 private:
  // Moves the table's words into the merged list of 64-bit counts and
  // empties it: a table holds no more than one text's code units, which
  // keeps its 32-bit counts and offsets in range.
  void SetTableAside();

  Block block_;
  TWordFreqList table_;
  std::int64_t tableUnits_ = 0;                  // of the texts counted in table_
  std::optional<TWordFreqList::TextMark> mark_;  // a text being counted in table_
  std::optional<TWordFreqList> own_;             // a text being counted apart
  MergedWordList setAside_;                      // the words of full tables before
};

}  // namespace glossomat::cli
