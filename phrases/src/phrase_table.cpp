/*
 * Counts phrases and puts them in order of count. A table takes one of two forms: spelled, where
 * items_ point into text laid end to end in units_ and are found through the hash slots in slots_,
 * or numbered, where each phrase is a row of word numbers. Added and CountAdded read either form,
 * while Add first turns a numbered table into a spelled one. OrderByCount fills order_ with
 * positions in order of first appearance, and Add clears it again.
 */
#include "glossomat/phrases/phrase_table.h"

#include <algorithm>
#include <numeric>

namespace glossomat::phrases {
namespace {

constexpr std::size_t kFewestSlots = 1024;

// The multiplication comes before the shift, so the result is the top 32 bits of the product.
std::uint32_t HashOf(std::u16string_view phrase) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ phrase.size();
  for (const char16_t c : phrase) h = (h ^ c) * 0x100000001B3ULL;
  return static_cast<std::uint32_t>((h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ULL >> 32);
}

}  // namespace

PhraseTable PhraseTable::OfNumberedWords(NumberedWords numbered) {
  PhraseTable table;
  table.numbered_ = std::move(numbered);
  if (table.numbered_.phrases.empty()) table.numbered_ = {};
  return table;
}

// In the numbered form the phrase is put together in spelled_, which each such call clears and
// refills. Though const, it must not run on two threads at once for the same table.
PhraseTable::Entry PhraseTable::Added(std::size_t i) const {
  if (numbered_.words == 0) {
    const Item& item = items_[i];
    return {{units_.data() + item.at, item.length}, item.count};
  }
  // A row is the word numbers and then the count: with two words, 4 9 3 is word 4, a blank, word
  // 9, seen 3 times.
  const std::uint32_t* const phrase = numbered_.phrases.data() + i * NumberedStride();
  spelled_.clear();
  for (int w = 0; w < numbered_.words; ++w) {
    if (w > 0) spelled_ += u' ';
    const std::uint32_t word = phrase[w];
    spelled_.append(numbered_.units.data() + numbered_.starts[word],
                    numbered_.starts[word + 1] - numbered_.starts[word]);
  }
  return {spelled_, phrase[numbered_.words]};
}

std::int64_t PhraseTable::CountAdded(std::size_t i) const {
  if (numbered_.words == 0) return items_[i].count;
  return numbered_.phrases[i * NumberedStride() + static_cast<std::size_t>(numbered_.words)];
}

// The fresh table is in the spelled form, so its Add does not come back here.
void PhraseTable::SpellOut() {
  PhraseTable spelt;
  spelt.AddAll(*this);
  *this = std::move(spelt);
}

void PhraseTable::Add(std::u16string_view phrase, std::int64_t count) {
  if (numbered_.words != 0) SpellOut();
  // A new phrase or a changed count makes any earlier order stale.
  order_.clear();
  // At least half the slots stay empty, so the search below ends at a match or an empty slot. With
  // 1024 slots the 513th phrase makes them grow.
  if (2 * (items_.size() + 1) > slots_.size()) Grow();
  const std::uint32_t hash = HashOf(phrase);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t slot = slots_[i];
    // A slot holds the item's position plus one, which leaves 0 to mean empty.
    if (slot == 0) {
      items_.push_back({units_.size(), static_cast<std::uint32_t>(phrase.size()), hash, count});
      units_.insert(units_.end(), phrase.begin(), phrase.end());
      slots_[i] = static_cast<std::uint32_t>(items_.size());
      return;
    }
    Item& item = items_[slot - 1];
    if (item.hash == hash && item.length == phrase.size() &&
        std::equal(phrase.begin(), phrase.end(),
                   units_.begin() + static_cast<std::ptrdiff_t>(item.at))) {
      item.count += count;
      return;
    }
  }
}

void PhraseTable::AddAll(const PhraseTable& other) {
  for (std::size_t i = 0; i < other.Count(); ++i) {
    const Entry entry = other.Added(i);
    Add(entry.phrase, entry.count);
  }
}

void PhraseTable::Grow() {
  std::vector<std::uint32_t> slots(std::max(kFewestSlots, 2 * slots_.size()), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t index = 0; index < items_.size(); ++index) {
    // The kept hash places the item without reading its text, and as the items are all different
    // none needs comparing.
    std::size_t i = items_[index].hash & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = static_cast<std::uint32_t>(index + 1);
  }
  slots_ = std::move(slots);
}

void PhraseTable::OrderByCount() {
  const std::size_t count = Count();
  order_.resize(count);
  std::int64_t most = 0;
  for (std::size_t i = 0; i < count; ++i) most = std::max(most, CountAdded(i));
  // Counting needs an entry for each count up to the highest, so it is used only where that is no
  // more than the number of phrases.
  if (most > static_cast<std::int64_t>(count)) {
    // Equal counts by first appearance: the order of a stable sort, without
    // its buffer of another index a phrase.
    std::iota(order_.begin(), order_.end(), 0U);
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
      const std::int64_t left = CountAdded(a);
      const std::int64_t right = CountAdded(b);
      return left != right ? left > right : a < b;
    });
    return;
  }
  // Most counts are small: sorted by counting them, in one pass and in
  // order of first appearance within a count.
  std::vector<std::uint32_t> next(static_cast<std::size_t>(most) + 1, 0);
  for (std::size_t i = 0; i < count; ++i) ++next[static_cast<std::size_t>(CountAdded(i))];
  std::uint32_t at = 0;
  // Turns the tallies into first places, highest count first: counts 1, 2, 1 give place 0 to count
  // 2 and place 1 to count 1, so the order becomes 1, 0, 2.
  for (std::size_t c = next.size(); c-- > 0;) {
    const std::uint32_t of = next[c];
    next[c] = at;
    at += of;
  }
  for (std::size_t i = 0; i < count; ++i) {
    order_[next[static_cast<std::size_t>(CountAdded(i))]++] = static_cast<std::uint32_t>(i);
  }
}

}  // namespace glossomat::phrases
