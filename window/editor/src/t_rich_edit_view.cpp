// The editor's view: where lines and characters are in the viewport, the
// scroll bars' ranges, and the caret and the selection put and kept in view.
// Where each key takes the caret is in caret_moves.cpp.
#include <QFontMetricsF>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

#include "glossomat/editor/caret_moves.h"
#include "glossomat/editor/t_rich_edit.h"
#include "rich_edit_units.h"

using glossomat::editor::detail::kMargin;
using glossomat::editor::detail::Signed;
using glossomat::editor::detail::Unsigned;

// Both sizes are divisors elsewhere, so they are kept at 1 or more. The line height is rounded up
// to whole pixels, 17.2 to 18, so that rows do not overlap. The scroll ranges follow only when
// UpdateScrollBars runs.
void TRichEdit::UpdateFontMetrics() {
  const QFontMetricsF metrics(font());
  lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.lineSpacing())));
  charWidth_ = std::max<qreal>(1, metrics.averageCharWidth());
  layouts_->SetFont(font(), charWidth_);
}

qsizetype TRichEdit::ViewColumn() const {
  // An estimate from the average width: scrolled by 100 pixels with characters 8 wide, 12.5 gives
  // column 12.
  return static_cast<qsizetype>(horizontalScrollBar()->value() / charWidth_);
}

qsizetype TRichEdit::FirstLineInView() const {
  // The vertical bar moves in whole lines, so its value is a line's index.
  return verticalScrollBar()->value();
}

int TRichEdit::FullLinesInView() const {
  // A row cut off at the bottom does not count: 90 pixels below the margin with lines of 20 give
  // 4. At least 1, so that a tiny viewport still has a page to scroll by.
  return std::max(1, (viewport()->height() - kMargin) / lineHeight_);
}

qsizetype TRichEdit::PositionAt(const QPoint& viewportPoint) const {
  // Division rounds towards zero, so -5 / 20 would give row 0; a point above the rows is made -1
  // by hand, which is the line before the view.
  const qsizetype row =
      (viewportPoint.y() - kMargin) < 0 ? -1 : (viewportPoint.y() - kMargin) / lineHeight_;
  // Points below the text take the last line. The store must count at least one line, or the
  // clamp's bounds would cross.
  const qsizetype line =
      std::clamp<qsizetype>(FirstLineInView() + row, 0, Signed(store_.LineCount()) - 1);
  // Above the very first line the answer is the text's start, whatever the x.
  if (row < 0 && FirstLineInView() == 0) return 0;
  const qreal x = viewportPoint.x() - kMargin + horizontalScrollBar()->value();
  return layouts_->PositionAtX(line, x);
}

// In viewport coordinates, and outside the viewport when the position is scrolled away: a line
// above the view has a negative top. At the end of a line there is no next character to measure
// to, so the average width stands in.
QRect TRichEdit::CharacterRect(qsizetype position) const {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  const auto line = Signed(store_.LineOf(Unsigned(position)));
  const qreal x = layouts_->X(position);
  const qreal next = position < TextLength() && position < Signed(store_.LineEnd(Unsigned(line)))
                         ? layouts_->X(position + 1)
                         : x + charWidth_;
  const int left = static_cast<int>(std::floor(x)) + kMargin - horizontalScrollBar()->value();
  const int top = static_cast<int>(line - FirstLineInView()) * lineHeight_ + kMargin;
  return QRect(left, top, std::max(1, static_cast<int>(std::ceil(next - x))), lineHeight_);
}

QRect TRichEdit::CaretRect() const {
  QRect rect = CharacterRect(caret_);
  rect.setWidth(1);
  return rect;
}

qsizetype TRichEdit::LineStartAt(qsizetype position) const {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  return Signed(store_.LineStart(store_.LineOf(Unsigned(position))));
}

qsizetype TRichEdit::NextLineStartAt(qsizetype position) const {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  const std::size_t next = store_.LineOf(Unsigned(position)) + 1;
  // On the last line there is no next start, and the text's end is returned.
  return next < store_.LineCount() ? Signed(store_.LineStart(next)) : TextLength();
}

void TRichEdit::UpdateScrollBars() {
  const auto lines = Signed(store_.LineCount());
  const int full = FullLinesInView();
  QScrollBar* vertical = verticalScrollBar();
  // The last value still fills the view: 100 lines with 30 in view scroll from 0 to 70.
  vertical->setRange(0, static_cast<int>(std::max<qsizetype>(0, lines - full)));
  vertical->setPageStep(full);
  vertical->setSingleStep(1);
  // The longest line's length times the average width is only an estimate; a line measured wider
  // by the layouts wins.
  const qreal contentWidth =
      std::max(static_cast<qreal>(longestLine_) * charWidth_, layouts_->WidestLine()) +
      2 * kMargin + 2;
  // The range's cap, half of what an int holds, divided as ints.
  constexpr int kMostOverflow = std::numeric_limits<int>::max() / 2;
  // Capped before it becomes an int, as converting a value too large for an int is undefined.
  const qreal overflow = std::min<qreal>(contentWidth - viewport()->width(), kMostOverflow);
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setRange(0, std::max(0, static_cast<int>(std::ceil(overflow))));
  horizontal->setPageStep(std::max(1, viewport()->width()));
  horizontal->setSingleStep(std::max(1, static_cast<int>(charWidth_ * 2)));
}

void TRichEdit::EnsureCaretVisible() {
  const auto line = Signed(store_.LineOf(Unsigned(caret_)));
  QScrollBar* vertical = verticalScrollBar();
  const int full = FullLinesInView();
  if (line < vertical->value()) {
    vertical->setValue(static_cast<int>(line));
  } else if (line >= vertical->value() + full) {
    vertical->setValue(static_cast<int>(line - full + 1));
  }
  // Sideways: a window of a long line is placed by estimate, so the caret's x
  // may move once the scroll picks another window; a few rounds settle it.
  QScrollBar* horizontal = horizontalScrollBar();
  const int width = viewport()->width() - 2 * kMargin - 1;
  for (int round = 0; round < 3; ++round) {
    // Sideways the caret lands a quarter of the width in from the edge it crossed, so that the
    // next few characters need no scroll. With a width of 400 and the view at 1000, x 900 scrolls
    // to 800 and x 1500 to 1200.
    const qreal x = layouts_->X(caret_);
    const int value = horizontal->value();
    int wanted = value;
    if (x < value) {
      wanted = static_cast<int>(std::max<qreal>(0, x - width / 4.0));
    } else if (x > value + width) {
      wanted = static_cast<int>(x - width * 3 / 4.0);
    }
    if (wanted == value) break;
    // The range rests on estimates and may be too short, and setValue would stop at its end. The
    // widest line is raised to cover the place wanted and the range rebuilt first.
    if (wanted > horizontal->maximum()) {
      layouts_->SetWidestLine(std::max(layouts_->WidestLine(), x + width / 4.0));
      UpdateScrollBars();
    }
    horizontal->setValue(wanted);
  }
}

// The caret's moves from the mouse and the keys meet here. wantedX_ is left alone, so callers
// other than Up and Down must reset it themselves.
void TRichEdit::MoveCaret(qsizetype position, bool keepAnchor) {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  // A position between the two characters of a line break goes back to before the break.
  if (store_.InsideLineBreak(Unsigned(position))) --position;
  // Worked out before the fields change. A caret that stays put still counts when its selection is
  // dropped: anchor 2 and caret 5, then a plain click at 5.
  const bool moved = position != caret_ || (!keepAnchor && anchor_ != caret_);
  caret_ = position;
  if (!keepAnchor) anchor_ = position;
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
  // Told last, when the caret, the anchor and the scroll bars already agree.
  if (moved) NotifyCaretMoved();
}

void TRichEdit::SetCursorPosition(qsizetype position) {
  wantedX_ = -1;
  MoveCaret(position, false);
}

void TRichEdit::SetSelection(qsizetype anchor, qsizetype caret) {
  anchor = std::clamp<qsizetype>(anchor, 0, TextLength());
  if (store_.InsideLineBreak(Unsigned(anchor))) --anchor;
  // The anchor is set directly and MoveCaret then keeps it; the caret gets its own clamping there.
  // The anchor may lie after the caret.
  anchor_ = anchor;
  wantedX_ = -1;
  MoveCaret(caret, true);
}

void TRichEdit::SelectTextRange(qsizetype start, qsizetype length) {
  start = std::clamp<qsizetype>(start, 0, TextLength());
  // Cut to the text: start 8 and length 5 in a text of 10 give 8 to 10. A negative length gives an
  // empty range.
  qsizetype end = std::clamp<qsizetype>(start + length, start, TextLength());
  // A range with an end inside a line break takes the break whole.
  if (store_.InsideLineBreak(Unsigned(start))) --start;
  // Without this MoveCaret would pull the end back before the break: in "a\r\nb", start 0 and
  // length 2 would select only "a", not "a\r\n".
  if (store_.InsideLineBreak(Unsigned(end))) ++end;
  // The end first, then the start, so that the start is the one in view.
  SetSelection(start, end);
  if (end != start) {
    // EnsureCaretVisible looks only at caret_, so the start is lent to it for one call and the
    // real caret put back, with no notification in between.
    const qsizetype caret = caret_;
    caret_ = anchor_;
    EnsureCaretVisible();
    caret_ = caret;
  }
}

// The start is the text's, not the selection's: the caret goes to 0 whatever was selected.
void TRichEdit::CollapseSelectionToStart() {
  SetCursorPosition(0);
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
  verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

// Sets the fields itself, as MoveCaret would scroll the view to the end of the text.
void TRichEdit::selectAll() {
  anchor_ = 0;
  caret_ = TextLength();
  wantedX_ = -1;
  viewport()->update();
  NotifyCaretMoved();
}

void TRichEdit::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode) {
  const qsizetype target =
      glossomat::editor::MovedPosition(store_, *layouts_, caret_, operation, wantedX_);
  const bool vertical = operation == QTextCursor::Up || operation == QTextCursor::Down;
  // Up and Down keep wantedX_ so that a run of them can aim at one x; any other move ends the run.
  if (!vertical) wantedX_ = -1;
  MoveCaret(target, mode == QTextCursor::KeepAnchor);
}

void TRichEdit::SelectWordAt(qsizetype position) {
  const auto [from, to] = glossomat::editor::WordAt(store_, position);
  // The anchor is at the word's start and the caret at its end, so a later Shift+click extends
  // from the start.
  SetSelection(from, to);
}

void TRichEdit::SelectLineAt(qsizetype position) {
  const auto [from, to] = glossomat::editor::LineAt(store_, position);
  SetSelection(from, to);
}
