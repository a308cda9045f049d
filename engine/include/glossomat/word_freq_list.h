#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/progress_hook.h"

namespace glossomat {

namespace detail {
class AnalysisPass;
class TableMerge;
}  // namespace detail

// The word-frequency table of one analysis: each distinct folded word with
// the number of times it was recorded, in order of first appearance until it
// is ordered by count. The words' texts lie back to back in one buffer, so a
// table of many words costs a few allocations, not one per word.
class TWordFreqList {
 public:
  struct Entry {
    std::u16string_view word;  // into the table: valid while it lives and records nothing new
    std::int32_t count;
  };

  // Counts one occurrence of an already folded word.
  void RecordWord(std::u16string_view word);
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
  // Orders the entries by count, highest first; equal counts keep their order
  // of first appearance. The hook sees each distinct percentage of i out of
  // Count() + 1, i = 0 .. Count() - 1 (the passes of an exchange sort), once
  // and in order.
  void OrderByCount(ProgressHook progress);
  // One line per entry, in table order: word, " - ", count.
  std::vector<std::u16string> RenderLines() const;

  // The entries in table order.
  std::vector<Entry> Entries() const;

 private:
  friend class detail::AnalysisPass;
  friend class detail::TableMerge;

  // Code units kept readable after the last word, so that words are read
  // eight bytes at a time.
  static constexpr std::size_t kTextPadding = 8;
  static constexpr std::size_t kFewestSlots = 16;
  static constexpr std::uint32_t kStopWordSlot = ~std::uint32_t{0};

  // One slot holds all that finding and counting a word of up to eight code
  // units needs, so that the usual word costs one memory access.
  struct Slot {
    std::uint64_t head[2];  // the first eight code units, zeros after the word
    std::uint32_t hash;
    std::uint32_t length;        // 0: empty
    std::int32_t count;          // a stop word's too, which is never listed
    std::uint32_t entryPlusOne;  // kStopWordSlot: a stop word, which has no entry
  };
  struct Record {
    std::uint32_t textOffset;
    std::uint32_t slot;
    std::uint32_t firstSeen;  // text offset of the first occurrence, for merging tables
  };

  // What finding a known word reads, copied out so that a loop of lookups
  // keeps it in registers: the counts it writes between lookups cannot
  // change a copy. Adding a word may move all of it, so take a new copy then.
  struct SlotIndex {
    Slot* slotArray;  // not "slots", which Qt takes for a keyword
    const Record* entries;
    const char16_t* text;
    std::size_t mask;
    unsigned shift;
  };
  SlotIndex Index() {
    return {slots_.data(), entries_.data(), text_.data(), indexMask_, indexShift_};
  }

  // Defined in the engine's word_table_probe.h. FindKnown: the slot of a
  // word (key made by MakeWordKey), or null if the table does not hold it.
  // Find: the same, adding an entry for a new word; `isStopWord` is asked
  // only then, and marks the slot instead.
  template <typename Key>
  [[gnu::always_inline]] static inline Slot* FindKnown(const SlotIndex& index, const Key& key);
  template <typename Key, typename IsStopWord>
  [[gnu::always_inline]] inline Slot& Find(const Key& key, std::uint32_t firstSeen,
                                           IsStopWord isStopWord);
  template <typename Key, typename IsStopWord>
  [[gnu::noinline]] Slot& Add(const Key& key, std::uint32_t firstSeen, IsStopWord isStopWord);
  // How many times the stop words' slots were counted.
  std::int64_t StopWordCount() const;
  // Room for `words` distinct words and stop words without growing.
  void Reserve(std::size_t words);
  void RebuildIndex(std::size_t slotCount);
  // Points each slot at its entry again after the entries moved.
  void RenumberEntries();
  std::u16string_view WordOf(const Record& record) const {
    return {text_.data() + record.textOffset, slots_[record.slot].length};
  }

  std::vector<char16_t> text_ = std::vector<char16_t>(kTextPadding);  // the words, back to back
  std::vector<Record> entries_;
  // Open addressing, linear probing, size a power of two; never empty, so
  // that a lookup can read a slot before asking whether the table must grow.
  std::vector<Slot> slots_ = std::vector<Slot>(kFewestSlots);
  std::size_t usedSlots_ = 0;  // entries and stop words
  // What Find returns for a stop word too long to keep in a slot.
  Slot longStopWord_{{0, 0}, 0, 0, 0, kStopWordSlot};
  // A hash's slot is its top bits: hash >> (32 - log2(size)).
  unsigned indexShift_ = 32 - static_cast<unsigned>(std::countr_zero(kFewestSlots));
  std::size_t indexMask_ = kFewestSlots - 1;  // the slots' count less one, kept for the probe
};

}  // namespace glossomat
