// One input read, decoded and analysed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/textfile/encoding.h"
#include "report.h"

namespace glossomat::cli {

// Where AnalyzeInput counts an input's words (null: in the report's own
// table), and the most code units the input may hold there.
struct CountingTable {
  TWordFreqList* table;
  std::int64_t maxLength;
};
// What is looked for in an input besides its figures and words: phrases of
// `phraseWords` words (0: none), repetitions within `repeatSpan` words (0:
// none).
struct AlsoFind {
  int phraseWords = 0;
  int repeatSpan = 0;
  bool repeatsByLemma = false;  // the text is kept for them (report.h)
};

// Chooses the table once the input is open, told the most code units it can
// decode to when its size tells (a regular file), nothing for a pipe.
using ChooseTable = std::function<CountingTable(std::optional<std::int64_t> mostUnits)>;

// Reads, decodes and analyses one input a part at a time, so that neither
// the file nor its text is ever held whole. Returns nothing, with the reason
// in `failure`, when the input cannot be read or decoded. The list is in its
// order of first appearance. `name` is a file, or "-" for standard input,
// which only the input that `readsStandardInput` reads; a later "-" reads
// nothing, as `cat - -` does. Given `chooseTable`, the words are counted
// into the table it gives, which may hold the words of texts before; the
// report's own table then stays empty, and its distinct words are the
// chosen table's. A large file may be read on up to `threads` threads.
std::optional<Report> AnalyzeInput(const std::string& name, bool readsStandardInput,
                                   textfile::Encoding encoding, const StopWordSet& stopWords,
                                   bool metrics, std::string& failure,
                                   const ChooseTable& chooseTable = {},
                                   const AlsoFind& alsoFind = {}, unsigned threads = 1);

}  // namespace glossomat::cli
