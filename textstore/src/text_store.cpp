/*
 * Changes the text and its line index together, so that both describe the same units. Replace
 * widens the range to whole line breaks, removes it, writes the new text straight into the gap,
 * and has TakeInserted commit it and update the index. The Edit it returns carries the adjusted
 * position and stored lengths, which is what undoing it needs.
 */
#include "glossomat/textstore/text_store.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "glossomat/textstore/line_breaks.h"

namespace glossomat::textstore {

std::size_t TextStore::LineEnd(std::size_t line) const {
  return line + 1 < LineCount() ? LineStart(line + 1) - 2 : Size();
}

bool TextStore::InsideLineBreak(std::size_t position) const {
  return position > 0 && position < Size() && At(position - 1) == kCr && At(position) == kLf;
}

Edit TextStore::Replace(std::size_t position, std::size_t count, std::u16string_view text) {
  position = std::min(position, Size());
  std::size_t end = std::min(position + count, Size());
  // A CR LF pair is never split: in "a\r\nb", replacing one unit at 2 becomes replacing 1 to 3,
  // the whole break.
  if (InsideLineBreak(position)) --position;
  if (count == 0) {
    end = position;  // an insertion goes before the break
  } else if (InsideLineBreak(end)) {
    ++end;
  }
  count = end - position;
  const std::size_t length = CrLfLength(text);
  // Checked before anything changes, so a throw leaves text and index as they were.
  if (Size() - count + length > kMaxSize) throw std::length_error("text too long for the store");

  // The removed units are copied out first, since Erase gives their room to the gap.
  Edit edit{position, units_.Text(position, count), length};
  units_.Erase(position, count);
  char16_t* gap = units_.OpenGap(position, length);
  WriteWithCrLf(text, gap);
  TakeInserted(position, count, gap, length);
  return edit;
}

void TextStore::TakeInserted(std::size_t position, std::size_t removed, const char16_t* gap,
                             std::size_t length) {
  // Every LF in the store ends a CR LF: the next line starts after it.
  std::vector<std::uint32_t> newStarts;
  newStarts.reserve(static_cast<std::size_t>(std::count(gap, gap + length, kLf)));
  for (std::size_t i = 0; i < length; ++i) {
    assert(gap[i] != kLf ? gap[i] != kCr || (i + 1 < length && gap[i + 1] == kLf)
                         : i > 0 && gap[i - 1] == kCr);
    // Starts are positions in the text after the edit: "a\r\nb" put in at 10 starts a line at 13.
    if (gap[i] == kLf) newStarts.push_back(static_cast<std::uint32_t>(position + i + 1));
  }
  units_.Commit(length);
  lines_.Replace(position, removed, length, newStarts);
}

void TextStore::Clear() {
  units_.Clear();
  lines_.Clear();
}

}  // namespace glossomat::textstore
