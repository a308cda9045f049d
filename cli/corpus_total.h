#pragma once

#include "list_options.h"
#include "merged_word_list.h"
#include "report.h"

namespace glossomat::cli {

// The one block of --total: the figures of the texts summed in 64 bits, and
// their lists merged in the order the texts are added.
class CorpusTotal {
 public:
  // Adds a text whose list is in its order of first appearance.
  void Add(const Report& report);
  // The total, its list finished as the options ask (see FinishBlock).
  Block Finish(const ListOptions& options);

 private:
  Block block_;
  MergedWordList words_;
};

}  // namespace glossomat::cli
