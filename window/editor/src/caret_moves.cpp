/*
 * Works out caret positions from the text alone and never moves a caret itself. A position is
 * first resolved to its line through the store. Steps by character and word then ask LineLayouts
 * for a layout holding the unit beside the caret, let QTextLayout find the stop, and turn that
 * window offset back into a text position by adding the line's start and the window's `from`.
 * MovedPosition() sends each operation to these functions, while WordAt() and LineAt() read only
 * the store.
 */
#include "glossomat/editor/caret_moves.h"

#include <QTextLayout>
#include <algorithm>
#include <cstdlib>

namespace glossomat::editor {

namespace {

// The value must not be negative, as it would wrap to a huge index.
std::size_t Unsigned(qsizetype value) {
  return static_cast<std::size_t>(value);
}
qsizetype Signed(std::size_t value) {
  return static_cast<qsizetype>(value);
}
qsizetype Length(const textstore::TextStore& store) {
  return Signed(store.Size());
}

// Marks count as word units so that a letter followed by a combining accent does not end the word.
bool IsWordUnit(QChar c) {
  return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

}  // namespace

qsizetype NextCharacter(const textstore::TextStore& store, LineLayouts& layouts,
                        qsizetype position) {
  if (position >= Length(store)) return Length(store);
  const std::size_t line = store.LineOf(Unsigned(position));
  const auto lineStart = Signed(store.LineStart(line));
  const auto lineEnd = Signed(store.LineEnd(line));
  // The end of the text is handled above, so CR LF follows here: in "ab\r\ncd" position 2 goes to
  // 4, never to 3.
  if (position == lineEnd) return position + 2;  // over the line break
  // Asking for one unit past the caret makes a long line's window move on when the caret stands at
  // its end; otherwise there would be nothing left to step over.
  const LineLayout& laidOut =
      layouts.Of(Signed(line), position - lineStart, position - lineStart + 1);
  const qsizetype column = position - lineStart - laidOut.from;
  return lineStart + laidOut.from +
         laidOut.layout->nextCursorPosition(static_cast<int>(column), QTextLayout::SkipCharacters);
}

qsizetype PreviousCharacter(const textstore::TextStore& store, LineLayouts& layouts,
                            qsizetype position) {
  if (position <= 0) return 0;
  const std::size_t line = store.LineOf(Unsigned(position));
  const auto lineStart = Signed(store.LineStart(line));
  if (position == lineStart) return position - 2;
  // The unit before the caret must be in the window: at offset 0 of a window the layout has no
  // earlier stop to give.
  const LineLayout& laidOut =
      layouts.Of(Signed(line), position - lineStart - 1, position - lineStart);
  qsizetype column = position - lineStart - laidOut.from;
  column =
      laidOut.layout->previousCursorPosition(static_cast<int>(column), QTextLayout::SkipCharacters);
  return lineStart + laidOut.from + column;
}

qsizetype NextWord(const textstore::TextStore& store, LineLayouts& layouts, qsizetype position) {
  if (position >= Length(store)) return Length(store);
  const std::size_t line = store.LineOf(Unsigned(position));
  const auto lineStart = Signed(store.LineStart(line));
  const auto lineEnd = Signed(store.LineEnd(line));
  if (position == lineEnd) return position + 2;
  while (position < lineEnd) {
    const LineLayout& laidOut =
        layouts.Of(Signed(line), position - lineStart, position - lineStart + 1);
    const auto column = static_cast<int>(position - lineStart - laidOut.from);
    const int next = laidOut.layout->nextCursorPosition(column, QTextLayout::SkipWords);
    position = lineStart + laidOut.from + next;
    // A stop at the window's end may be only the cut, so it counts only if the line ends there
    // too. In a line of 10,000 units a word reaching column 4096 gives 4096 first; the next pass
    // asks for 4096 to 4097, gets the window from 3072 and goes on.
    if (laidOut.from + next < laidOut.to || laidOut.to == lineEnd - lineStart) break;
  }
  return std::min(position, lineEnd);
}

qsizetype PreviousWord(const textstore::TextStore& store, LineLayouts& layouts,
                       qsizetype position) {
  if (position <= 0) return 0;
  const std::size_t line = store.LineOf(Unsigned(position));
  const auto lineStart = Signed(store.LineStart(line));
  if (position == lineStart) return position - 2;
  while (position > lineStart) {
    const LineLayout& laidOut =
        layouts.Of(Signed(line), position - lineStart - 1, position - lineStart);
    const auto column = static_cast<int>(position - lineStart - laidOut.from);
    const int previous = laidOut.layout->previousCursorPosition(column, QTextLayout::SkipWords);
    position = lineStart + laidOut.from + previous;
    // Offset 0 is a real stop only in a window that starts the line; otherwise the next pass asks
    // for the unit before it, which moves the window back.
    if (previous > 0 || laidOut.from == 0) break;
  }
  return std::max(position, lineStart);
}

qsizetype VerticalMove(const textstore::TextStore& store, LineLayouts& layouts, qsizetype caret,
                       qsizetype lines, qreal x) {
  const auto line = Signed(store.LineOf(Unsigned(caret)));
  // The store must count at least one line, or the clamp's upper bound falls below its lower one.
  const qsizetype target = std::clamp<qsizetype>(line + lines, 0, Signed(store.LineCount()) - 1);
  if (target == line) {
    if (std::abs(lines) == 1) return caret;
    return lines < 0 ? Signed(store.LineStart(Unsigned(line)))
                     : Signed(store.LineEnd(Unsigned(line)));
  }
  return layouts.PositionAtX(target, x >= 0 ? x : layouts.X(caret));
}

qsizetype MovedPosition(const textstore::TextStore& store, LineLayouts& layouts, qsizetype caret,
                        QTextCursor::MoveOperation operation, qreal x) {
  const std::size_t line = store.LineOf(Unsigned(caret));
  switch (operation) {
    case QTextCursor::Start:
      return 0;
    case QTextCursor::End:
      return Length(store);
    // Lines are laid out without wrapping, so a drawn line and a block are the same thing here.
    case QTextCursor::StartOfLine:
    case QTextCursor::StartOfBlock:
      return Signed(store.LineStart(line));
    case QTextCursor::EndOfLine:
    case QTextCursor::EndOfBlock:
      return Signed(store.LineEnd(line));
    case QTextCursor::Left:
    case QTextCursor::PreviousCharacter:
      return PreviousCharacter(store, layouts, caret);
    case QTextCursor::Right:
    case QTextCursor::NextCharacter:
      return NextCharacter(store, layouts, caret);
    case QTextCursor::WordLeft:
    case QTextCursor::PreviousWord:
      return PreviousWord(store, layouts, caret);
    case QTextCursor::WordRight:
    case QTextCursor::NextWord:
      return NextWord(store, layouts, caret);
    case QTextCursor::Up:
      return VerticalMove(store, layouts, caret, -1, x);
    case QTextCursor::Down:
      return VerticalMove(store, layouts, caret, 1, x);
    case QTextCursor::PreviousBlock:
      return line == 0 ? 0 : Signed(store.LineStart(line - 1));
    case QTextCursor::NextBlock:
      return line + 1 < store.LineCount() ? Signed(store.LineStart(line + 1)) : Length(store);
    default:
      return caret;
  }
}

std::pair<qsizetype, qsizetype> WordAt(const textstore::TextStore& store, qsizetype position) {
  const std::size_t line = store.LineOf(Unsigned(position));
  const auto lineStart = Signed(store.LineStart(line));
  const auto lineEnd = Signed(store.LineEnd(line));
  if (lineStart == lineEnd) return {position, position};
  // At the line's end there is no unit under the click, so the last one before the line break is
  // taken.
  qsizetype at = std::min(position, lineEnd - 1);
  const auto kindOf = [&store](qsizetype p) {
    const QChar c = store.At(Unsigned(p));
    return IsWordUnit(c) ? 0 : c.isSpace() ? 1 : 2;
  };
  // In "foo, bar" position 3 is the comma, but the "o" before it wins and 0 to 3 is selected.
  // Position 4, the space, follows a comma and selects the space.
  if (at > lineStart && kindOf(at) != 0 && kindOf(at - 1) == 0) --at;
  const int kind = kindOf(at);
  qsizetype from = at;
  qsizetype to = at + 1;
  // Words and spaces grow to the ends of their run within the line; in "!!!" just one mark is
  // taken.
  if (kind != 2) {
    while (from > lineStart && kindOf(from - 1) == kind) --from;
    while (to < lineEnd && kindOf(to) == kind) ++to;
  }
  return {from, to};
}

std::pair<qsizetype, qsizetype> LineAt(const textstore::TextStore& store, qsizetype position) {
  const std::size_t line = store.LineOf(Unsigned(position));
  return {Signed(store.LineStart(line)), Signed(store.LineEnd(line))};
}

}  // namespace glossomat::editor
