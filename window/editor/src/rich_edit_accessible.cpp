/*
 * Translates accessibility calls into calls on the editor and keeps no state of its own, so
 * answers reflect the editor at the time of the call. Qt passes text ranges as start and end while
 * the editor's text and edit calls take a position and a length, so ranges are converted here, as
 * are points and rectangles between screen and viewport. Edits go through ReplaceRange(), so they
 * are recorded for undo and held to the length limit.
 */
#include "rich_edit_accessible.h"

#include "glossomat/editor/t_rich_edit.h"

RichEditAccessible::RichEditAccessible(TRichEdit* editor)
    : QAccessibleWidget(editor, QAccessible::EditableText) {}

// The cast holds because the constructor takes a TRichEdit and hands that same object to the base
// class as its widget.
TRichEdit* RichEditAccessible::Editor() const {
  return static_cast<TRichEdit*>(widget());
}

// With several base classes, each interface lies at its own address inside the object. The cast
// before the conversion to void* picks the right one; returning plain `this` would give callers a
// wrong pointer.
void* RichEditAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State RichEditAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.multiLine = true;
  state.editable = !Editor()->isReadOnly();
  state.readOnly = Editor()->isReadOnly();
  state.selectableText = true;
  return state;
}

QString RichEditAccessible::text(QAccessible::Text type) const {
  if (type == QAccessible::Value) return Editor()->WholeText();
  return QAccessibleWidget::text(type);
}

// The editor has at most one selection, so only index 0 can be answered; any other index yields 0
// and 0.
void RichEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !Editor()->HasSelection()) return;
  *startOffset = static_cast<int>(Editor()->SelectionStart());
  *endOffset = static_cast<int>(Editor()->SelectionEnd());
}

int RichEditAccessible::selectionCount() const {
  return Editor()->HasSelection() ? 1 : 0;
}

// With a single selection to hold, adding one replaces whatever was selected.
void RichEditAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void RichEditAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) Editor()->SetCursorPosition(Editor()->CaretPosition());
}

void RichEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) Editor()->SetSelection(startOffset, endOffset);
}

int RichEditAccessible::cursorPosition() const {
  return static_cast<int>(Editor()->CaretPosition());
}

void RichEditAccessible::setCursorPosition(int position) {
  Editor()->SetCursorPosition(position);
}

// Text() clamps position and length, so an end before the start gives an empty string.
QString RichEditAccessible::text(int startOffset, int endOffset) const {
  return Editor()->Text(startOffset, endOffset - startOffset);
}

QString RichEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  if (boundaryType != QAccessible::LineBoundary) {
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
  }
  // The line with its break, from the editor's index of lines.
  const qsizetype from = Editor()->LineStartAt(offset);
  // For "ab\r\ncd" and offset 1 the range is 0 to 4, with the CR LF inside it.
  const qsizetype to = Editor()->NextLineStartAt(offset);
  *startOffset = static_cast<int>(from);
  *endOffset = static_cast<int>(to);
  return Editor()->Text(from, to - from);
}

int RichEditAccessible::characterCount() const {
  return static_cast<int>(Editor()->TextLength());
}

QRect RichEditAccessible::characterRect(int offset) const {
  const QRect inViewport = Editor()->CharacterRect(offset);
  return QRect(Editor()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

int RichEditAccessible::offsetAtPoint(const QPoint& point) const {
  return static_cast<int>(Editor()->PositionAt(Editor()->viewport()->mapFromGlobal(point)));
}

void RichEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
  Editor()->SelectTextRange(startIndex, endIndex - startIndex);
}

QString RichEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}

void RichEditAccessible::deleteText(int startOffset, int endOffset) {
  Editor()->ReplaceRange(startOffset, endOffset - startOffset, QString());
}

void RichEditAccessible::insertText(int offset, const QString& text) {
  Editor()->ReplaceRange(offset, 0, text);
}

void RichEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  Editor()->ReplaceRange(startOffset, endOffset - startOffset, text);
}
