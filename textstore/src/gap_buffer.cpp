#include "glossomat/textstore/gap_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "glossomat/base/huge_pages.h"

namespace glossomat::textstore {

namespace {

// Room left after growing: enough for a burst of typing without moving the
// text again, small beside the text so that the store stays near two bytes a
// unit (an eighth more at most, a few kilobytes for short texts).
constexpr std::size_t kSmallestSpare = 4096;
constexpr std::size_t kLargestSpare = 1 << 20;

// Blocks of a few megabytes and more are asked for in huge pages where the
// system offers them: a ten-million-unit text then costs ten page faults,
// not five thousand, and the first paste of it is that much quicker.
constexpr std::size_t kHugePage = kHugePageBytes;

char16_t* Allocate(std::size_t units) {
  const std::size_t bytes = units * sizeof(char16_t);
  const bool huge = bytes >= 2 * kHugePage;
  const std::size_t rounded = huge ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
  void* block = huge ? std::aligned_alloc(kHugePage, rounded) : std::malloc(bytes);
  if (block == nullptr) throw std::bad_alloc();
  if (huge) AdviseHugePages(block, rounded);  // a hint: the block works without it
  return static_cast<char16_t*>(block);
}

}  // namespace

void GapBuffer::Free::operator()(char16_t* units) const {
  std::free(units);
}

void GapBuffer::MoveGap(std::size_t position) {
  if (position < gapStart_) {
    const std::size_t count = gapStart_ - position;
    std::memmove(&units_[gapEnd_ - count], &units_[position], count * sizeof(char16_t));
    gapStart_ -= count;
    gapEnd_ -= count;
  } else if (position > gapStart_) {
    const std::size_t count = position - gapStart_;
    std::memmove(&units_[gapStart_], &units_[gapEnd_], count * sizeof(char16_t));
    gapStart_ += count;
    gapEnd_ += count;
  }
}

void GapBuffer::Grow(std::size_t needed) {
  const std::size_t size = Size();
  const std::size_t spare = std::clamp(size / 8, kSmallestSpare, kLargestSpare);
  const std::size_t capacity = size + needed + spare;
  // Not initialised: the new block is not written before it is used.
  std::unique_ptr<char16_t[], Free> units(Allocate(capacity));
  const std::size_t tail = capacity_ - gapEnd_;
  if (gapStart_ > 0) std::memcpy(&units[0], &units_[0], gapStart_ * sizeof(char16_t));
  if (tail > 0) std::memcpy(&units[capacity - tail], &units_[gapEnd_], tail * sizeof(char16_t));
  units_ = std::move(units);
  gapEnd_ = capacity - tail;
  capacity_ = capacity;
}

char16_t* GapBuffer::OpenGap(std::size_t position, std::size_t length) {
  MoveGap(position);
  if (GapLength() < length) Grow(length);
  return units_.get() + gapStart_;  // no block yet for an empty insertion
}

void GapBuffer::Insert(std::size_t position, std::u16string_view text) {
  if (text.empty()) return;
  char16_t* gap = OpenGap(position, text.size());
  std::memcpy(gap, text.data(), text.size() * sizeof(char16_t));
  Commit(text.size());
}

void GapBuffer::Erase(std::size_t position, std::size_t count) {
  if (count == 0) return;
  MoveGap(position);
  gapEnd_ += count;
}

void GapBuffer::CopyTo(std::size_t position, std::size_t count, char16_t* out) const {
  if (count == 0) return;
  const std::size_t end = position + count;
  if (position < gapStart_) {
    const std::size_t before = std::min(end, gapStart_) - position;
    std::memcpy(out, &units_[position], before * sizeof(char16_t));
    out += before;
    position += before;
  }
  if (position < end) {
    std::memcpy(out, &units_[position + GapLength()], (end - position) * sizeof(char16_t));
  }
}

std::u16string GapBuffer::Text(std::size_t position, std::size_t count) const {
  std::u16string text(count, u'\0');
  CopyTo(position, count, text.data());
  return text;
}

void GapBuffer::Clear() {
  units_.reset();
  capacity_ = gapStart_ = gapEnd_ = 0;
}

}  // namespace glossomat::textstore
