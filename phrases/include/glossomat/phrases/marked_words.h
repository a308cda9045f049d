// The words the analysis streams (glossomat/engine/word_stream.h), each
// marked as a stop word or not, for phrases and repetitions found on a
// thread of their own: the mark is made where the table may be read, on the
// analysing thread, so the other never reads the table while it grows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/engine/word_stream.h"

namespace glossomat::phrases {

struct MarkedWord {
  StreamedWord word;
  bool stopWord;
};

// Which of a table's items are stop words, asked of the stop words once an
// item and then remembered.
class StopItems {
 public:
  // The table and the stop words must outlive it.
  StopItems(const TWordFreqList& table, const StopWordSet& stopWords)
      : table_(table), stopWords_(stopWords) {}

  bool Is(std::uint32_t item) {
    if (item >= known_.size()) known_.resize(std::max<std::size_t>(2 * known_.size(), item + 1));
    std::uint8_t& known = known_[item];
    if (known == kUnknown) known = stopWords_.Contains(table_.WordOfItem(item)) ? kStop : kNotStop;
    return known == kStop;
  }

 private:
  enum : std::uint8_t { kUnknown, kNotStop, kStop };
  const TWordFreqList& table_;
  const StopWordSet& stopWords_;
  std::vector<std::uint8_t> known_;  // by item
};

}  // namespace glossomat::phrases
