// The table's hot path, inline for the pass that looks up every word.
#pragma once

#include <algorithm>
#include <cstring>

#include "glossomat/engine/word_freq_list.h"
#include "word_hash.h"

namespace glossomat {

static_assert(detail::kWordPadding == 8);

namespace detail {

// Whether a table's item holds the word of `key`: the length and the first
// eight units tell the usual word, the rest only a longer one.
template <typename Item, typename Key>
[[gnu::always_inline]] inline bool HoldsWord(const Item& item, const Key& key) {
  return item.length == key.length && item.head[0] == key.head[0] && item.head[1] == key.head[1] &&
         (key.length <= kHeadUnits || SameTail(item.Units(), key.text, key.length));
}

// The key of the word an item holds, to look it up in another table.
template <typename Item>
inline WordKey KeyOf(const Item& item) {
  return {item.Units(), item.length, item.hash, {item.head[0], item.head[1]}};
}

}  // namespace detail

template <typename Key>
[[gnu::always_inline]] inline TWordFreqList::Item* TWordFreqList::FindKnown(const SlotIndex& index,
                                                                            const Key& key) {
  const std::uint64_t hashBits = std::uint64_t{key.hash} << 32;
  for (std::size_t i = key.hash >> index.shift;; i = (i + 1) & index.mask) {
    const std::uint64_t slot = index.slotArray[i];
    // The usual case first: the word is known. Only a slot of the same hash
    // sends the lookup to the item. No hash is 0, so an empty slot never
    // matches.
    if ((slot & ~std::uint64_t{0xFFFF'FFFF}) == hashBits) {
      auto* item = reinterpret_cast<Item*>(index.items + (slot & 0xFFFF'FFFF) - 1);
      if (detail::HoldsWord(*item, key)) return item;
    }
    if (slot == 0) return nullptr;
  }
}

template <typename Key, typename IsStopWord>
[[gnu::always_inline]] inline TWordFreqList::Item& TWordFreqList::Find(const Key& key,
                                                                       std::uint32_t firstSeen,
                                                                       IsStopWord isStopWord) {
  if (Item* item = FindKnown(Index(), key)) return *item;
  return Add(key, firstSeen, isStopWord);
}

// Out of line: a word is new only thousands of times in millions.
template <typename Key, typename IsStopWord>
TWordFreqList::Item& TWordFreqList::Add(const Key& key, std::uint32_t firstSeen,
                                        IsStopWord isStopWord) {
  if (indexSetAside_) [[unlikely]] {
    RestoreIndex();
    if (Item* known = FindKnown(Index(), key)) return *known;
  }
  // At most half full: at three quarters a quarter of the lookups went on
  // past the first slot, each such step a likely mispredicted branch.
  if (2 * (usedSlots_ + 1) > slots_.size()) Reserve(usedSlots_ + 1);
  ++usedSlots_;

  // The new item goes before the padding at the store's end.
  if (items_.size() == 0) std::fill_n(items_.Append(kStorePadding), kStorePadding, 0);
  const std::size_t words = ItemWords(key.length);
  std::uint64_t* at = items_.Append(words) - kStorePadding;
  const auto offset = static_cast<std::uint32_t>(at - items_.data());
  auto* item = reinterpret_cast<Item*>(at);
  item->count = 0;
  item->length = key.length;
  item->firstSeen = firstSeen;
  item->hash = key.hash;
  auto* const units = reinterpret_cast<char16_t*>(at + 2);
  if (key.text != units) {
    // The key's head is the word's first eight units with zeros after them,
    // which is all of a usual word: a few stores, where calls of memset and
    // memcpy for a few bytes would cost more. Zeros in the padding too.
    item->head[0] = key.head[0];
    item->head[1] = key.head[1];
    if (key.length > detail::kHeadUnits) [[unlikely]] {
      std::fill(at + 4, at + words, std::uint64_t{0});
      std::memcpy(units + detail::kHeadUnits, key.text + detail::kHeadUnits,
                  (std::size_t{key.length} - detail::kHeadUnits) * sizeof(char16_t));
    }
    static_assert(kStorePadding == 2);
    at[words] = 0;
    at[words + 1] = 0;
  } else {
    // The word was gathered in place (OpenWordRoom): only the zeros after it.
    std::fill(units + key.length, reinterpret_cast<char16_t*>(at + words + kStorePadding), u'\0');
  }
  PlaceSlot((std::uint64_t{key.hash} << 32) | (std::uint64_t{offset} + 1));
  // Its entry is listed when the pass ends (ListEntries).
  if (isStopWord()) stopWords_.push_back(offset);
  return *item;
}

}  // namespace glossomat
