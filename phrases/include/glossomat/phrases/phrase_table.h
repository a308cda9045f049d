// The counted phrases of a text or a corpus: each distinct phrase with the
// number of times it occurs, in order of first appearance until ordered by
// count. The phrases' units lie back to back in one buffer, so a table of a
// million phrases costs a few allocations, not one a phrase. A table may
// instead be made of numbered words (OfNumberedWords): each phrase is then
// its words' numbers, and each word's units are held once for all the
// phrases it is in, a third of the memory of the phrases spelt out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/base/large_array.h"

namespace glossomat::phrases {

class PhraseTable {
 public:
  struct Entry {
    // Into the table: valid while it lives and adds nothing; in a table of
    // numbered words, only until the next At.
    std::u16string_view phrase;
    std::int64_t count;
  };

  // Phrases of `words` words each, as numbers of words.
  struct NumberedWords {
    int words = 0;
    std::vector<char16_t> units;        // the words' units back to back
    std::vector<std::uint32_t> starts;  // word i is units[starts[i] .. starts[i + 1])
    // For each phrase in order of first appearance: its words' numbers,
    // then its count.
    LargeArray<std::uint32_t> phrases;
  };
  PhraseTable() = default;
  static PhraseTable OfNumberedWords(NumberedWords numbered);

  // Counts `count` more occurrences of a phrase.
  void Add(std::u16string_view phrase, std::int64_t count = 1);
  // Adds another table's phrases in its order: a new one comes last.
  void AddAll(const PhraseTable& other);

  std::size_t Count() const {
    return numbered_.words != 0 ? numbered_.phrases.size() / NumberedStride() : items_.size();
  }
  // Entry `i`: in order of first appearance, or by count once ordered.
  Entry At(std::size_t i) const { return Added(order_.empty() ? i : order_[i]); }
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
  // Entry `i` in order of first appearance.
  Entry Added(std::size_t i) const;
  std::int64_t CountAdded(std::size_t i) const;
  std::size_t NumberedStride() const { return static_cast<std::size_t>(numbered_.words) + 1; }
  // Spells a table of numbered words out, to add to it.
  void SpellOut();

  std::vector<char16_t> units_;
  std::vector<Item> items_;
  // Open addressing, linear probing, at most half full: an item's index
  // plus one, 0 for an empty slot.
  std::vector<std::uint32_t> slots_;
  std::vector<std::uint32_t> order_;
  NumberedWords numbered_;          // words is 0 unless the table is of numbered words
  mutable std::u16string spelled_;  // the entry At spelt last
};

}  // namespace glossomat::phrases
