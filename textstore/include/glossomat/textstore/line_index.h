// Where the lines of a text start: four bytes a line, position to line by
// binary search. Line 0 starts at 0 and is not stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glossomat::textstore {

class LineIndex {
 public:
  std::size_t LineCount() const { return starts_.size() + 1; }
  std::size_t Start(std::size_t line) const { return line == 0 ? 0 : starts_[line - 1]; }
  // The line that holds `position`; a position at a line's start is in it.
  std::size_t LineOf(std::size_t position) const;

  // The text lost `removed` units at `position` and gained `inserted` there;
  // `newStarts` are the line starts inside what came in, ascending.
  void Replace(std::size_t position, std::size_t removed, std::size_t inserted,
               const std::vector<std::uint32_t>& newStarts);
  void Clear();
  std::size_t MemoryBytes() const { return starts_.capacity() * sizeof(std::uint32_t); }

 private:
  std::vector<std::uint32_t> starts_;  // of lines 1, 2, ...
};

}  // namespace glossomat::textstore
