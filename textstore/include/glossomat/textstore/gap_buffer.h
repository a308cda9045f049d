// UTF-16 code units in one block with a gap at the last edit, so that edits
// near each other move only the units between them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace glossomat::textstore {

class GapBuffer {
 public:
  std::size_t Size() const { return capacity_ - GapLength(); }
  std::size_t Capacity() const { return capacity_; }
  char16_t At(std::size_t position) const {
    return position < gapStart_ ? units_[position] : units_[position + GapLength()];
  }

  // Moves the gap to `position` and makes it at least `length` long; returns
  // where the caller may write those units, which Commit() then takes in.
  char16_t* OpenGap(std::size_t position, std::size_t length);
  void Commit(std::size_t length) { gapStart_ += length; }

  void Insert(std::size_t position, std::u16string_view text);
  void Erase(std::size_t position, std::size_t count);
  void CopyTo(std::size_t position, std::size_t count, char16_t* out) const;
  std::u16string Text(std::size_t position, std::size_t count) const;
  // Frees everything, the block included.
  void Clear();

 private:
  std::size_t GapLength() const { return gapEnd_ - gapStart_; }
  void MoveGap(std::size_t position);
  void Grow(std::size_t needed);

  struct Free {
    void operator()(char16_t* units) const;
  };
  std::unique_ptr<char16_t[], Free> units_;
  std::size_t capacity_ = 0;
  std::size_t gapStart_ = 0;
  std::size_t gapEnd_ = 0;
};

}  // namespace glossomat::textstore
