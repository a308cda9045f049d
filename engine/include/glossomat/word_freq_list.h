#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/progress_hook.h"

namespace glossomat {

// The word-frequency table of one analysis: each distinct folded word with
// the number of times it was recorded, in order of first appearance until it
// is ordered by count.
class TWordFreqList {
 public:
  struct Entry {
    std::u16string word;
    std::int32_t count;
  };

  // Counts one occurrence of an already folded word.
  void RecordWord(std::u16string_view word);
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
  // Orders the entries by count, highest first; equal counts keep their order
  // of first appearance. Calls the hook once per entry with the percentage of
  // i out of Count() + 1, i = 0 .. Count() - 1, as a pass-by-pass exchange
  // sort would report it.
  void OrderByCount(ProgressHook progress);
  // One line per entry, in table order: word, " - ", count.
  std::vector<std::u16string> RenderLines() const;

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  static constexpr std::int32_t kEmptySlot = -1;
  struct Slot {
    std::int32_t entry = kEmptySlot;
    std::uint32_t hash = 0;
  };

  void Grow();
  void InsertIntoIndex(std::int32_t entry, std::uint32_t hash);
  void RebuildIndex();

  std::vector<Entry> entries_;
  std::vector<Slot> slots_;  // open addressing, linear probing, size a power of two
};

}  // namespace glossomat
