// The text of an editor: UTF-16 code units exactly as they came in, each line
// break as CR LF, with an index of where its lines start. Positions count
// code units, a line break two; no position falls between the CR and the LF.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "glossomat/textstore/gap_buffer.h"
#include "glossomat/textstore/line_index.h"

namespace glossomat::textstore {

// One replacement as it was done: what went, and how much came in its place.
struct Edit {
  std::size_t position = 0;
  std::u16string removed;
  std::size_t insertedLength = 0;
};

class TextStore {
 public:
  // The most units the store holds: line starts are kept in 32 bits.
  static constexpr std::size_t kMaxSize = 0xFFFF'FFFFu;

  std::size_t Size() const { return units_.Size(); }
  char16_t At(std::size_t position) const { return units_.At(position); }
  // Lines as an editor shows them: one more than the line breaks.
  std::size_t LineCount() const { return lines_.LineCount(); }
  std::size_t LineStart(std::size_t line) const { return lines_.Start(line); }
  // Where the line's text ends, before its line break.
  std::size_t LineEnd(std::size_t line) const;
  std::size_t LineLength(std::size_t line) const { return LineEnd(line) - LineStart(line); }
  std::size_t LineOf(std::size_t position) const { return lines_.LineOf(position); }
  // Whether the position lies between the CR and the LF of a line break.
  bool InsideLineBreak(std::size_t position) const;

  std::u16string Text(std::size_t position, std::size_t count) const {
    return units_.Text(position, count);
  }
  void CopyTo(std::size_t position, std::size_t count, char16_t* out) const {
    units_.CopyTo(position, count, out);
  }

  // Replaces `count` units at `position` with `text`, each of its line
  // breaks made CR LF. A range with an end inside a line break is widened to
  // take the break whole; an insertion there goes before the break. Throws std::length_error past
  // kMaxSize.
  Edit Replace(std::size_t position, std::size_t count, std::u16string_view text);
  // Inserts `length` units at `position` (before a line break it falls
  // inside) as `write(char16_t* out)` writes them straight into the store:
  // a long text made for the store, a list of a million lines say, then
  // needs no block of its own first. They must hold line breaks only as
  // CR LF. Throws std::length_error past kMaxSize.
  template <typename Write>
  Edit InsertWritten(std::size_t position, std::size_t length, Write write) {
    position = std::min(position, Size());
    if (InsideLineBreak(position)) --position;
    if (Size() + length > kMaxSize) throw std::length_error("text too long for the store");
    char16_t* gap = units_.OpenGap(position, length);
    write(gap);
    TakeInserted(position, 0, gap, length);
    return {position, {}, length};
  }
  // Empties the store and frees its memory.
  void Clear();

  // Bytes held for the text and its line index, spare room included.
  std::size_t MemoryBytes() const {
    return units_.Capacity() * sizeof(char16_t) + lines_.MemoryBytes();
  }

 private:
  // Takes in the `length` units written at the gap in place of `removed`
  // units at `position`, and indexes their lines.
  void TakeInserted(std::size_t position, std::size_t removed, const char16_t* gap,
                    std::size_t length);

  GapBuffer units_;
  LineIndex lines_;
};

}  // namespace glossomat::textstore
