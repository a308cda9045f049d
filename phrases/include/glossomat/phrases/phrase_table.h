// The counted phrases of a text or a corpus: each distinct phrase with the
// number of times it occurs, in order of first appearance until ordered by
// count. The phrases' units lie back to back in one buffer, so a table of a
// million phrases costs a few allocations, not one a phrase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace glossomat::phrases {

class PhraseTable {
 public:
  struct Entry {
    std::u16string_view phrase;  // into the table: valid while it lives and adds nothing
    std::int64_t count;
  };

  // Counts `count` more occurrences of a phrase.
  void Add(std::u16string_view phrase, std::int64_t count = 1);
  // Adds another table's phrases in its order: a new one comes last.
  void AddAll(const PhraseTable& other);

  std::size_t Count() const { return items_.size(); }
  // Entry `i`: in order of first appearance, or by count once ordered.
  Entry At(std::size_t i) const {
    const Item& item = items_[order_.empty() ? i : order_[i]];
    return {{units_.data() + item.at, item.length}, item.count};
  }
  // Highest count first; equal counts keep their order of first appearance.
  // Adding afterwards brings back the order of first appearance.
  void OrderByCount();

 private:
  struct Item {
    std::size_t at;  // of its first unit in units_
    std::uint32_t length;
    std::uint32_t hash;
    std::int64_t count;
  };
  void Grow();

  std::vector<char16_t> units_;
  std::vector<Item> items_;
  // Open addressing, linear probing, at most half full: an item's index
  // plus one, 0 for an empty slot.
  std::vector<std::uint32_t> slots_;
  std::vector<std::uint32_t> order_;
};

}  // namespace glossomat::phrases
