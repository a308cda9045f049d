// The boundaries the iterator found in short windows of text, kept by the
// window's text: most windows ("о. П", "е! Н") repeat all through a text.
// One open-addressed table of small slots over one pool of code units, so
// that a look-up is a hash, a probe or two and one comparison, with no node
// to follow and no division.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "short_text_hash.h"

namespace glossomat::textmetrics::detail {

class KeptWindows {
 public:
  // The longest window kept: its offsets fit the slot's bytes.
  static constexpr std::size_t kLongest = 64;

  using Found = std::array<std::u16string_view, 2>;

  // The boundaries kept for `window` with its terminator at `terminator`,
  // or nothing (both views without data) when there are none.
  Found Find(std::u16string_view window, std::size_t terminator) {
    // A text that repeats one window ("a. a. a.", a list of one line over
    // and over) asks for the same slot again: it is tried before the hash.
    if (last_ < slots_.size() && Holds(slots_[last_], window, terminator)) {
      return FoundIn(slots_[last_]);
    }
    hash_ = Hash(window, terminator);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash_ & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.hash == 0) {
        free_ = at;
        return {};
      }
      if (slot.hash == hash_ && Holds(slot, window, terminator)) {
        last_ = at;
        return FoundIn(slot);
      }
    }
  }

  // Keeps `found` for the window the last Find did not find; the views it
  // returns stand until the next Keep.
  Found Keep(std::u16string_view window, std::size_t terminator, const Found& found) {
    if (kept_ >= kMost) {
      last_ = kNone;
      std::fill(slots_.begin(), slots_.end(), Slot{});
      pool_.clear();
      kept_ = 0;
      Find(window, terminator);  // a free slot again
    } else if (2 * (kept_ + 1) > slots_.size()) {
      Grow();
      last_ = kNone;
      Find(window, terminator);
    }
    Slot& slot = slots_[free_];
    slot.hash = hash_;
    slot.at = static_cast<std::uint32_t>(pool_.size());
    slot.keyLength = static_cast<std::uint8_t>(window.size() + 1);
    slot.found = {static_cast<std::uint8_t>(found[0].size()),
                  static_cast<std::uint8_t>(found[1].size())};
    pool_.push_back(static_cast<char16_t>(terminator));
    pool_.append(window);
    pool_.append(found[0]);
    pool_.append(found[1]);
    ++kept_;
    last_ = free_;
    return FoundIn(slot);
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;  // 0 for a free slot
    std::uint32_t at = 0;    // of the key (terminator, then window) in the pool
    std::uint8_t keyLength = 0;
    std::array<std::uint8_t, 2> found{};  // each language's boundaries after the key
  };

  bool Holds(const Slot& slot, std::u16string_view window, std::size_t terminator) const {
    // memcmp: the traits' compare of char16_t goes a unit at a time.
    return slot.keyLength == window.size() + 1 &&
           pool_[slot.at] == static_cast<char16_t>(terminator) &&
           std::memcmp(pool_.data() + slot.at + 1, window.data(),
                       window.size() * sizeof(char16_t)) == 0;
  }

  Found FoundIn(const Slot& slot) const {
    const char16_t* found = pool_.data() + slot.at + slot.keyLength;
    return {std::u16string_view(found, slot.found[0]),
            std::u16string_view(found + slot.found[0], slot.found[1])};
  }

  static constexpr std::size_t kMost = 1 << 16;
  // Never more than half full; grown as windows come, since most texts
  // have a few thousand different ones, and a table for the most would be
  // two megabytes of fresh pages for each text.
  static constexpr std::size_t kFirstSlots = 1 << 10;

  void Grow() {
    std::vector<Slot> slots(2 * slots_.size());
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : slots_) {
      if (slot.hash == 0) continue;
      std::size_t at = slot.hash & mask;
      while (slots[at].hash != 0) at = (at + 1) & mask;
      slots[at] = slot;
    }
    slots_.swap(slots);
  }

  static std::uint64_t Hash(std::u16string_view window, std::size_t terminator) {
    const std::uint64_t hash = ShortTextHash{}(window) ^ (terminator * 0x9E3779B97F4A7C15u);
    return hash | 1;
  }

  std::vector<Slot> slots_ = std::vector<Slot>(kFirstSlots);
  std::u16string pool_;
  std::size_t kept_ = 0;
  std::uint64_t hash_ = 0;
  std::size_t free_ = 0;
  static constexpr std::size_t kNone = SIZE_MAX;
  std::size_t last_ = kNone;  // the slot found or kept last
};

}  // namespace glossomat::textmetrics::detail
