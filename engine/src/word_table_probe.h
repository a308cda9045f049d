// The table's hot path, inline for the pass that looks up every word.
#pragma once

#include <algorithm>
#include <cstring>

#include "glossomat/word_freq_list.h"
#include "word_hash.h"

namespace glossomat {

static_assert(detail::kWordPadding == 8);

template <typename Key>
[[gnu::always_inline]] inline TWordFreqList::Slot* TWordFreqList::FindKnown(const SlotIndex& index,
                                                                            const Key& key) {
  for (std::size_t i = key.hash >> index.shift;; i = (i + 1) & index.mask) {
    Slot& slot = index.slotArray[i];
    // The usual case first: the word is known. An empty slot has length 0,
    // which no word has. The hashes need no comparing: the usual word is
    // told by its length and first eight units alone.
    if (slot.length == key.length && slot.head[0] == key.head[0] && slot.head[1] == key.head[1] &&
        (key.length <= detail::kHeadUnits ||
         detail::SameTail(index.text + index.entries[slot.entryPlusOne - 1].textOffset, key.text,
                          key.length))) {
      return &slot;
    }
    if (slot.length == 0) return nullptr;
  }
}

template <typename Key, typename IsStopWord>
[[gnu::always_inline]] inline TWordFreqList::Slot& TWordFreqList::Find(const Key& key,
                                                                       std::uint32_t firstSeen,
                                                                       IsStopWord isStopWord) {
  if (Slot* slot = FindKnown(Index(), key)) return *slot;
  return Add(key, firstSeen, isStopWord);
}

// Out of line: a word is new only thousands of times in millions.
template <typename Key, typename IsStopWord>
TWordFreqList::Slot& TWordFreqList::Add(const Key& key, std::uint32_t firstSeen,
                                        IsStopWord isStopWord) {
  // At most half full: at three quarters a quarter of the lookups went on
  // past the first slot, each such step a likely mispredicted branch.
  if (2 * (usedSlots_ + 1) > slots_.size()) Reserve(usedSlots_ + 1);
  std::size_t i = key.hash >> indexShift_;
  while (slots_[i].length != 0) i = (i + 1) & indexMask_;
  Slot& slot = slots_[i];
  ++usedSlots_;
  slot = {{key.head[0], key.head[1]}, key.hash, key.length, 0, kStopWordSlot};
  if (isStopWord()) {
    // A slot can tell a stop word of up to eight units by itself; a
    // longer one would need its text kept, and is rare enough to be
    // looked up in the set each time.
    if (key.length <= detail::kHeadUnits) return slot;
    slot.length = 0;
    --usedSlots_;
    return longStopWord_;
  }
  // The text goes before the padding at the buffer's end.
  const std::size_t offset = text_.size() - kTextPadding;
  text_.resize(text_.size() + key.length);
  std::memcpy(text_.data() + offset, key.text, key.length * sizeof(char16_t));
  std::fill_n(text_.end() - kTextPadding, kTextPadding, u'\0');
  entries_.push_back(
      {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(i), firstSeen});
  slot.entryPlusOne = static_cast<std::uint32_t>(entries_.size());
  return slot;
}

}  // namespace glossomat
