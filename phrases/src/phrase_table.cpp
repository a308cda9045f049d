#include "glossomat/phrases/phrase_table.h"

#include <algorithm>
#include <numeric>

namespace glossomat::phrases {
namespace {

constexpr std::size_t kFewestSlots = 1024;

std::uint32_t HashOf(std::u16string_view phrase) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ phrase.size();
  for (const char16_t c : phrase) h = (h ^ c) * 0x100000001B3ULL;
  return static_cast<std::uint32_t>((h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ULL >> 32);
}

}  // namespace

void PhraseTable::Add(std::u16string_view phrase, std::int64_t count) {
  order_.clear();
  if (2 * (items_.size() + 1) > slots_.size()) Grow();
  const std::uint32_t hash = HashOf(phrase);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t slot = slots_[i];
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
  for (const Item& item : other.items_) {
    Add({other.units_.data() + item.at, item.length}, item.count);
  }
}

void PhraseTable::Grow() {
  std::vector<std::uint32_t> slots(std::max(kFewestSlots, 2 * slots_.size()), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t index = 0; index < items_.size(); ++index) {
    std::size_t i = items_[index].hash & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = static_cast<std::uint32_t>(index + 1);
  }
  slots_ = std::move(slots);
}

void PhraseTable::OrderByCount() {
  order_.resize(items_.size());
  std::iota(order_.begin(), order_.end(), 0U);
  std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return items_[a].count > items_[b].count;
  });
}

}  // namespace glossomat::phrases
