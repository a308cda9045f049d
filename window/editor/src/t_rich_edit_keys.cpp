// Keys and the input method: which keys the editor answers itself, what
// each does, and the text an input method composes and commits.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "glossomat/editor/caret_moves.h"
#include "glossomat/editor/t_rich_edit.h"
#include "rich_edit_units.h"

using glossomat::editor::detail::Signed;
using glossomat::editor::detail::Unsigned;

namespace {

// Whether a key's text is something to type: it starts with a printable
// character (a surrogate pair read whole) or a tab.
bool IsTypedText(const QString& text) {
  if (text.isEmpty()) return false;
  if (text.front() == u'\t') return true;
  const char32_t first = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()
                             ? QChar::surrogateToUcs4(text[0], text[1])
                             : text[0].unicode();
  // Only the first character decides. Enter, Escape and Backspace come with control characters as
  // their text and fail here, so they are not inserted as typing.
  return QChar::isPrint(first);
}

}  // namespace

// event() accepts the ShortcutOverride for these keys, so they arrive as key presses instead of
// firing a shortcut of the window. Besides the listed keys, those that would type text count as
// well.
bool TRichEdit::IsEditorShortcut(const QKeyEvent* event) {
  using Key = QKeySequence::StandardKey;
  static const Key kKeys[] = {Key::Copy,
                              Key::Cut,
                              Key::Paste,
                              Key::Undo,
                              Key::Redo,
                              Key::SelectAll,
                              Key::Delete,
                              Key::DeleteStartOfWord,
                              Key::DeleteEndOfWord,
                              Key::MoveToNextChar,
                              Key::MoveToPreviousChar,
                              Key::MoveToNextWord,
                              Key::MoveToPreviousWord,
                              Key::MoveToNextLine,
                              Key::MoveToPreviousLine,
                              Key::MoveToStartOfLine,
                              Key::MoveToEndOfLine,
                              Key::MoveToStartOfDocument,
                              Key::MoveToEndOfDocument,
                              Key::MoveToNextPage,
                              Key::MoveToPreviousPage,
                              Key::SelectNextChar,
                              Key::SelectPreviousChar,
                              Key::SelectNextWord,
                              Key::SelectPreviousWord,
                              Key::SelectNextLine,
                              Key::SelectPreviousLine,
                              Key::SelectStartOfLine,
                              Key::SelectEndOfLine,
                              Key::SelectStartOfDocument,
                              Key::SelectEndOfDocument,
                              Key::SelectNextPage,
                              Key::SelectPreviousPage,
                              Key::InsertParagraphSeparator,
                              Key::InsertLineSeparator};
  for (const Key key : kKeys) {
    if (event->matches(key)) return true;
  }
  // The keypad flag is dropped so that keypad digits count as typing. With Ctrl or Alt held, a key
  // is left to the window unless the list above has it.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const QString text = event->text();
  return (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && IsTypedText(text);
}

// Handles the keys that move the caret, with or without selecting, in a read-only editor too.
// wantedX_ is the horizontal place that Up, Down and page moves aim for, so the caret can pass a
// short line and return to its column; a negative value means none is set.
bool TRichEdit::HandleMoveKey(QKeyEvent* event) {
  using Key = QKeySequence::StandardKey;
  struct Move {
    Key move;
    Key select;
    QTextCursor::MoveOperation operation;
  };
  static const Move kMoves[] = {
      {Key::MoveToNextChar, Key::SelectNextChar, QTextCursor::Right},
      {Key::MoveToPreviousChar, Key::SelectPreviousChar, QTextCursor::Left},
      {Key::MoveToNextWord, Key::SelectNextWord, QTextCursor::NextWord},
      {Key::MoveToPreviousWord, Key::SelectPreviousWord, QTextCursor::PreviousWord},
      {Key::MoveToNextLine, Key::SelectNextLine, QTextCursor::Down},
      {Key::MoveToPreviousLine, Key::SelectPreviousLine, QTextCursor::Up},
      {Key::MoveToStartOfLine, Key::SelectStartOfLine, QTextCursor::StartOfLine},
      {Key::MoveToEndOfLine, Key::SelectEndOfLine, QTextCursor::EndOfLine},
      {Key::MoveToStartOfDocument, Key::SelectStartOfDocument, QTextCursor::Start},
      {Key::MoveToEndOfDocument, Key::SelectEndOfDocument, QTextCursor::End},
  };
  for (const Move& move : kMoves) {
    const bool select = event->matches(move.select);
    if (!select && !event->matches(move.move)) continue;
    // Without Shift a selection collapses to its side, as in Qt's editors.
    if (!select && HasSelection() &&
        (move.operation == QTextCursor::Left || move.operation == QTextCursor::Right)) {
      wantedX_ = -1;
      // With 3 to 8 selected, Left puts the caret at 3 and Right at 8; neither goes a character
      // further.
      MoveCaret(move.operation == QTextCursor::Left ? SelectionStart() : SelectionEnd(), false);
      return true;
    }
    const bool vertical = move.operation == QTextCursor::Up || move.operation == QTextCursor::Down;
    // Measured only at the first vertical move of a run, then put back after moveCursor(), so that
    // where the caret lands on a shorter line does not replace it.
    if (vertical && wantedX_ < 0) wantedX_ = layouts_->X(caret_);
    const qreal keptX = wantedX_;
    moveCursor(move.operation, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    if (vertical) wantedX_ = keptX;
    return true;
  }
  const bool pageDown = event->matches(Key::MoveToNextPage) || event->matches(Key::SelectNextPage);
  const bool pageUp =
      event->matches(Key::MoveToPreviousPage) || event->matches(Key::SelectPreviousPage);
  if (pageDown || pageUp) {
    const bool select =
        event->matches(Key::SelectNextPage) || event->matches(Key::SelectPreviousPage);
    if (wantedX_ < 0) wantedX_ = layouts_->X(caret_);
    const qreal keptX = wantedX_;
    const int page = FullLinesInView();
    QScrollBar* vertical = verticalScrollBar();
    // View and caret go the same number of lines, so the caret keeps its row on the screen while
    // neither meets an end: with 20 full lines in view both move by 20. The scroll bar clamps the
    // value to its range.
    vertical->setValue(vertical->value() + (pageDown ? page : -page));
    const qsizetype lines = pageDown ? page : -page;
    MoveCaret(glossomat::editor::VerticalMove(store_, *layouts_, caret_, lines, wantedX_), select);
    wantedX_ = keptX;
    return true;
  }
  return false;
}

// The order matters. cut(), paste(), undo() and redo() test readOnly_ themselves, so in a
// read-only editor their keys count as handled and do nothing. The keys after the test here rely
// on it, because the delete methods and InsertAtCaret() do not look at readOnly_.
bool TRichEdit::HandleEditKey(QKeyEvent* event) {
  using Key = QKeySequence::StandardKey;
  if (event->matches(Key::SelectAll)) return selectAll(), true;
  if (event->matches(Key::Copy)) return copy(), true;
  // Ctrl+Insert and Shift+Insert/Delete are the older copy, paste and cut.
  if (event->matches(Key::Cut)) return cut(), true;
  if (event->matches(Key::Paste)) return paste(), true;
  if (event->matches(Key::Undo)) return undo(), true;
  if (event->matches(Key::Redo)) return redo(), true;
  if (readOnly_) return false;
  if (event->matches(Key::InsertParagraphSeparator) || event->matches(Key::InsertLineSeparator)) {
    // Sealed so that the break does not join the typing before it in one undo step. The insertion
    // is all or nothing, so a lone CR cannot be left at the limit.
    history_.Seal();
    InsertAtCaret(u"\r\n", EditKind::kOther, true);
    return true;
  }
  if (event->matches(Key::DeleteStartOfWord)) return DeleteBackward(true), true;
  if (event->matches(Key::DeleteEndOfWord)) return DeleteForward(true), true;
  if (event->matches(Key::Delete)) return DeleteForward(false), true;
  // Shift and the keypad flag are let through, so Shift+Backspace deletes backward like the plain
  // key.
  if (event->key() == Qt::Key_Backspace &&
      !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    return DeleteBackward(false), true;
  }
  const QString text = event->text();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const bool commandKey = (modifiers & Qt::ControlModifier) ||
                          ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier));
  if (!commandKey && IsTypedText(text)) {
    InsertAtCaret(text, EditKind::kTyping, true);
    return true;
  }
  return false;
}

void TRichEdit::keyPressEvent(QKeyEvent* event) {
  const bool handled = HandleMoveKey(event) || HandleEditKey(event);
  if (handled) {
    event->accept();
    if (selectingWithMouse_) selectingWithMouse_ = false;
    return;
  }
  // An ignored key event goes on to the parent widget.
  event->ignore();
}

void TRichEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (readOnly_) {
    event->ignore();
    return;
  }
  // The range to replace counts from the caret: at caret 10, a start of -3 and a length of 3
  // select 7 to 10, and the commit below then overwrites them.
  if (event->replacementLength() > 0 || event->replacementStart() != 0) {
    const qsizetype start =
        std::clamp<qsizetype>(caret_ + event->replacementStart(), 0, TextLength());
    SetSelection(start, std::min(TextLength(), start + event->replacementLength()));
  }
  if (!event->commitString().isEmpty() || HasSelection()) {
    history_.Seal();
    InsertAtCaret(event->commitString(), EditKind::kOther, false);
  }
  // The text being composed is handed to the layouts and not inserted into the store, so it is no
  // edit and makes no undo step. This comes after the commit, which moves the caret. Without a
  // cursor attribute the cursor stands at the end of the composed text.
  const QString preedit = event->preeditString();
  preeditCursor_ = static_cast<int>(preedit.size());
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) preeditCursor_ = attribute.start;
  }
  layouts_->SetPreedit(preedit);
  viewport()->update();
  event->accept();
}

QVariant TRichEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  const std::size_t line = store_.LineOf(Unsigned(caret_));
  const auto lineStart = Signed(store_.LineStart(line));
  // Around the caret: its line, or for a long line a stretch of it.
  const qsizetype from = std::max(lineStart, caret_ - 1000);
  // Positions given to the input method count from `from`, not from the line start: in a line
  // starting at 5000 with the caret at 7500, `from` is 6500 and the caret is reported as 1000.
  // Cursor, anchor and surrounding text must share this origin.
  const qsizetype to = std::min(Signed(store_.LineEnd(line)), caret_ + 1000);
  switch (query) {
    case Qt::ImEnabled:
      return !readOnly_;
    case Qt::ImCursorRectangle:
      // CaretRect() is in viewport coordinates; the query wants those of the widget.
      return QRectF(CaretRect().translated(viewport()->pos()));
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return static_cast<int>(caret_ - from);
    case Qt::ImAnchorPosition:
      // An anchor outside the stretch moves to its nearer end, as it would otherwise point outside
      // the surrounding text.
      return static_cast<int>(std::clamp(anchor_, from, to) - from);
    case Qt::ImSurroundingText:
      return Text(from, to - from);
    case Qt::ImCurrentSelection:
      return SelectedText().left(1000);
    case Qt::ImMaximumTextLength:
      // An invalid variant stands for no limit.
      return maxLength_ == kNoLimit ? QVariant() : QVariant(static_cast<int>(maxLength_));
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}
