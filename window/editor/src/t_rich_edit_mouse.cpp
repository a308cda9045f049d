// The mouse and drops: clicks put the caret or select a word or a line, a
// drag selects and scrolls the view when held outside it, the middle button
// pastes the primary selection, and text dropped on the editor is typed in.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include "glossomat/editor/t_rich_edit.h"

namespace {

// 1000 / 50 gives 20 ticks a second, which at AutoScroll's one line a step is 20 lines a second.
constexpr int kAutoScrollMs = 50;

}  // namespace

void TRichEdit::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // Where the platform has no primary selection, a middle click falls through to the left-button
  // test below and does nothing.
  if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
    if (readOnly_) return;
    // The caret goes first, so that the text lands where the click was; this also drops the
    // selection, so the paste does not replace it.
    SetCursorPosition(PositionAt(point));
    InsertFromMimeData(QApplication::clipboard()->mimeData(QClipboard::Selection));
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const qsizetype position = PositionAt(point);
  // Qt has no event for a triple click: it is a press soon after a double click and near it. With
  // 400 ms and 10 pixels allowed, a press 300 ms later, 3 pixels right and 4 down, counts (7 <
  // 10). The timer's validity is tested first, as an invalid one has no defined elapsed time.
  const bool thirdClick =
      sinceDoubleClick_.isValid() &&
      sinceDoubleClick_.elapsed() < QApplication::doubleClickInterval() &&
      (point - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
  // Any left press uses up the double click, so a fourth press is a plain click again.
  sinceDoubleClick_.invalidate();
  history_.Seal();
  if (thirdClick) {
    // Returns before the drag flag is set, so moving the mouse now does not change the line's
    // selection.
    SelectLineAt(position);
    return;
  }
  wantedX_ = -1;
  // With Shift the anchor stays, and the click extends the selection.
  MoveCaret(position, event->modifiers() & Qt::ShiftModifier);
  selectingWithMouse_ = true;
}

void TRichEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!selectingWithMouse_ || !(event->buttons() & Qt::LeftButton)) return;
  // Kept for AutoScroll, which has no event of its own: a mouse held still outside the view sends
  // no moves.
  dragPoint_ = event->position().toPoint();
  MoveCaret(PositionAt(dragPoint_), true);
  if (viewport()->rect().contains(dragPoint_)) {
    autoScrollTimer_.stop();
  } else if (!autoScrollTimer_.isActive()) {
    // Started only when idle, since a restart at each move would keep putting off the next tick.
    autoScrollTimer_.start(kAutoScrollMs, this);
  }
}

void TRichEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  selectingWithMouse_ = false;
  autoScrollTimer_.stop();
  QClipboard* clipboard = QApplication::clipboard();
  // The release that ends a double click comes here too, so a word selected that way is also
  // offered. Line breaks go out as one character: "a\r\nb" becomes "a\nb".
  if (HasSelection() && clipboard->supportsSelection())
    clipboard->setText(SelectedText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                       QClipboard::Selection);
}

void TRichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  SelectWordAt(PositionAt(point));
  // The time and the place are what mousePressEvent checks the next press against.
  sinceDoubleClick_.start();
  doubleClickPoint_ = point;
}

void TRichEdit::AutoScroll() {
  const QRect inside = viewport()->rect();
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  // The vertical bar counts lines and the horizontal one pixels, hence the different steps. Past a
  // corner both move; setValue stops at the range's ends.
  if (dragPoint_.y() < inside.top()) vertical->setValue(vertical->value() - 1);
  if (dragPoint_.y() > inside.bottom()) vertical->setValue(vertical->value() + 1);
  if (dragPoint_.x() < inside.left()) horizontal->setValue(horizontal->value() - lineHeight_);
  if (dragPoint_.x() > inside.right()) horizontal->setValue(horizontal->value() + lineHeight_);
  // After the scrolling, because PositionAt reads the scroll bars.
  MoveCaret(PositionAt(dragPoint_), true);
}

void TRichEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (readOnly_ || event->mimeData() == nullptr || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void TRichEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (readOnly_ || event->mimeData() == nullptr || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  // Moving the caret also scrolls it into view and drops the selection, so the dropped text is
  // inserted and does not replace what was selected.
  SetCursorPosition(PositionAt(event->position().toPoint()));
  event->acceptProposedAction();
}

void TRichEdit::dropEvent(QDropEvent* event) {
  if (readOnly_ || event->mimeData() == nullptr || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  SetCursorPosition(PositionAt(event->position().toPoint()));
  InsertFromMimeData(event->mimeData());
  // Reported as a copy even if a move was proposed, so that the source does not remove its own
  // text.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // The caret is painted only with the focus, and typing can go on after the dropped text.
  setFocus();
}
