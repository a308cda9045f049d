#include "glossomat/editor/t_rich_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "glossomat/editor/rich_edit_marks.h"
#include "glossomat/engine/line_count.h"
#include "glossomat/textstore/line_breaks.h"
#include "plain_text_mime_data.h"
#include "rich_edit_accessible.h"

namespace {

namespace textstore = glossomat::textstore;

// Lines longer than this are laid out a window at a time: a window starts on
// a chunk boundary one chunk before the column wanted and spans four chunks,
// far more than a view shows.
constexpr qsizetype kLongLine = 4096;
constexpr qsizetype kChunk = 1024;
constexpr qsizetype kWindow = 4 * kChunk;
// Laid-out lines kept for painting and hit testing: a few screenfuls.
constexpr std::size_t kLayoutsKept = 256;
constexpr int kMargin = 4;  // around the text, as Qt's own editors leave
constexpr int kAutoScrollMs = 50;

std::u16string_view ViewOf(QStringView text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

std::size_t Unsigned(qsizetype value) {
  return static_cast<std::size_t>(value);
}
qsizetype Signed(std::size_t value) {
  return static_cast<qsizetype>(value);
}

// What the layout is given in place of a unit it would break a line at or
// draw as nothing; one for one, so that columns stay the same.
QChar Shown(QChar c) {
  const char16_t unit = c.unicode();
  if (unit < 0x20 && unit != u'\t') return QChar(char16_t(0x2400 + unit));  // ␀ .. ␟
  if (unit == 0x7F) return QChar(u'\u2421');                                // ␡
  if (unit == 0x2028) return QChar(u'\u21B5');                              // ↵
  if (unit == 0x2029) return QChar(u'\u00B6');                              // ¶
  if (unit == 0xFDD0 || unit == 0xFDD1) return QChar(QChar::ReplacementCharacter);
  return c;
}

// Whether a key's text is something to type: it starts with a printable
// character (a surrogate pair read whole) or a tab.
bool IsTypedText(const QString& text) {
  if (text.isEmpty()) return false;
  if (text.front() == u'\t') return true;
  const char32_t first = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()
                             ? QChar::surrogateToUcs4(text[0], text[1])
                             : text[0].unicode();
  return QChar::isPrint(first);
}

bool IsWordUnit(QChar c) {
  return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

// Installed once: the accessible face of every TRichEdit.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TRichEdit") && object != nullptr && object->isWidgetType())
    return new RichEditAccessible(static_cast<TRichEdit*>(object));
  return nullptr;
}

}  // namespace

TRichEdit::TRichEdit(QWidget* parent) : QAbstractScrollArea(parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(AccessibleFactory);
    return true;
  }();
  Q_UNUSED(factoryInstalled);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_KeyCompression, false);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAcceptDrops(true);
  setAcceptDrops(true);
  UpdateFontMetrics();
  UpdateScrollBars();
}

TRichEdit::~TRichEdit() = default;

// ---- the text ----

QString TRichEdit::WholeText() const {
  return Text(0, TextLength());
}

QString TRichEdit::Text(qsizetype position, qsizetype length) const {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  length = std::clamp<qsizetype>(length, 0, TextLength() - position);
  QString text(length, Qt::Uninitialized);
  CopyText(position, length, text.data());
  return text;
}

void TRichEdit::CopyText(qsizetype position, qsizetype length, QChar* out) const {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  length = std::clamp<qsizetype>(length, 0, TextLength() - position);
  store_.CopyTo(Unsigned(position), Unsigned(length), reinterpret_cast<char16_t*>(out));
}

int TRichEdit::LineCount() const {
  if (store_.Size() == 0) return 0;
  // The store's lines are those its CR LF pairs part: one more than the pairs,
  // the last one empty after a final CR LF.
  const std::size_t lines = store_.LineCount();
  const bool endsWithLineBreak = store_.LineLength(lines - 1) == 0;
  return glossomat::LinesOf(false, static_cast<std::int32_t>(lines - 1), endsWithLineBreak);
}

QString TRichEdit::toPlainText() const {
  QString text = WholeText();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QString TRichEdit::SelectedText() const {
  return Text(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TRichEdit::setPlainText(const QString& text) {
  store_.Clear();
  history_.Clear();
  store_.Replace(0, 0, ViewOf(text));
  caret_ = anchor_ = 0;
  longestLine_ = 0;
  widestLine_ = 0;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  AfterTextChange(0, TextLength());
}

void TRichEdit::ReplaceText(const QString& text) {
  Edit(0, TextLength(), text, EditKind::kOther);
}

void TRichEdit::insertPlainText(const QString& text) {
  InsertAtCaret(text, EditKind::kOther, false);
}

void TRichEdit::AppendLines(const QStringList& lines) {
  if (lines.isEmpty()) return;
  QString joined = lines.join(QStringLiteral("\r\n"));
  joined += QStringLiteral("\r\n");
  const qsizetype caret = caret_;
  const qsizetype anchor = anchor_;
  Edit(TextLength(), 0, joined, EditKind::kOther);
  caret_ = caret;
  anchor_ = anchor;
  viewport()->update();
}

void TRichEdit::AppendWritten(qsizetype length, const std::function<void(char16_t*)>& write) {
  if (length <= 0) return;
  const qsizetype caret = caret_;
  const qsizetype anchor = anchor_;
  const textstore::Selection before{Unsigned(anchor_), Unsigned(caret_)};
  // The edit's end would be scrolled into view; the view stays where it was.
  const int top = verticalScrollBar()->value();
  const int left = horizontalScrollBar()->value();
  AfterEdit(store_.InsertWritten(store_.Size(), Unsigned(length), write), before, false);
  caret_ = caret;
  anchor_ = anchor;
  verticalScrollBar()->setValue(top);
  horizontalScrollBar()->setValue(left);
  NotifyCaretMoved();
  viewport()->update();
}

void TRichEdit::ReplaceRange(qsizetype position, qsizetype length, const QString& text) {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  length = std::clamp<qsizetype>(length, 0, TextLength() - position);
  anchor_ = position;
  caret_ = position + length;
  InsertAtCaret(text, EditKind::kOther, false);
}

qsizetype TRichEdit::Room(qsizetype replaced) const {
  if (maxLength_ == kNoLimit) return std::numeric_limits<qsizetype>::max() / 2;
  return std::max<qsizetype>(0, maxLength_ - TextLength() + replaced);
}

void TRichEdit::InsertAtCaret(QStringView text, EditKind kind, bool whole) {
  const qsizetype replaced = SelectionEnd() - SelectionStart();
  const qsizetype room = Room(replaced);
  const std::u16string_view units = ViewOf(text);
  const qsizetype cost = Signed(textstore::CrLfLength(units));
  if (cost > room) {
    const qsizetype fitting =
        whole ? 0 : Signed(textstore::FittingPrefixLength(units, Unsigned(room)));
    if (fitting == 0) {
      QApplication::beep();
      return;
    }
    text = text.first(fitting);
  }
  if (text.isEmpty() && replaced == 0) return;
  Edit(SelectionStart(), replaced, text, kind);
}

void TRichEdit::Edit(qsizetype position, qsizetype length, QStringView text, EditKind kind) {
  const textstore::Selection before{Unsigned(anchor_), Unsigned(caret_)};
  AfterEdit(store_.Replace(Unsigned(position), Unsigned(length), ViewOf(text)), before,
            kind == EditKind::kTyping && text.size() == 1);
}

void TRichEdit::AfterEdit(textstore::Edit edit, textstore::Selection before, bool typing) {
  const auto from = Signed(edit.position);
  const auto inserted = Signed(edit.insertedLength);
  if (QAccessible::isActive() && !edit.removed.empty()) {
    QAccessibleTextRemoveEvent removed(this, static_cast<int>(from),
                                       QString::fromStdU16String(edit.removed));
    QAccessible::updateAccessibility(&removed);
  }
  history_.Record(std::move(edit), before, typing);
  caret_ = anchor_ = from + inserted;
  AfterTextChange(from, inserted);
  if (QAccessible::isActive() && inserted > 0) {
    QAccessibleTextInsertEvent added(this, static_cast<int>(from), Text(from, inserted));
    QAccessible::updateAccessibility(&added);
  }
}

void TRichEdit::AfterTextChange(qsizetype from, qsizetype insertedLength) {
  marks_.clear();  // they marked places of the text before
  ForgetLayouts();
  // The longest line can only have grown among the lines the edit touched.
  const std::size_t first = store_.LineOf(Unsigned(from));
  const std::size_t last = store_.LineOf(Unsigned(from + insertedLength));
  std::size_t longest = 0;
  for (std::size_t line = first; line <= last; ++line)
    longest = std::max(longest, store_.LineLength(line));
  longestLine_ = std::min(std::max(longestLine_, Signed(longest)), TextLength());
  caret_ = std::clamp<qsizetype>(caret_, 0, TextLength());
  anchor_ = std::clamp<qsizetype>(anchor_, 0, TextLength());
  wantedX_ = -1;
  UpdateScrollBars();
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
  emit textChanged();
  NotifyCaretMoved();
}

void TRichEdit::DeleteSelection() {
  if (HasSelection())
    Edit(SelectionStart(), SelectionEnd() - SelectionStart(), {}, EditKind::kOther);
}

void TRichEdit::DeleteBackward(bool word) {
  if (HasSelection()) return DeleteSelection();
  if (caret_ == 0) return;
  qsizetype from = caret_ - 1;
  if (word) {
    from = PreviousWord(caret_);
  } else if (store_.InsideLineBreak(Unsigned(from))) {
    from = caret_ - 2;
  } else if (QChar::isLowSurrogate(store_.At(Unsigned(from))) && from > 0 &&
             QChar::isHighSurrogate(store_.At(Unsigned(from - 1)))) {
    from -= 1;  // a pair goes whole; combining marks go one by one
  }
  Edit(from, caret_ - from, {}, EditKind::kOther);
}

void TRichEdit::DeleteForward(bool word) {
  if (HasSelection()) return DeleteSelection();
  if (caret_ == TextLength()) return;
  const qsizetype to = word ? NextWord(caret_) : NextCharacter(caret_);
  Edit(caret_, to - caret_, {}, EditKind::kOther);
}

void TRichEdit::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  viewport()->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
}

// ---- the caret and the selection ----

void TRichEdit::MoveCaret(qsizetype position, bool keepAnchor) {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  if (store_.InsideLineBreak(Unsigned(position))) --position;
  const bool moved = position != caret_ || (!keepAnchor && anchor_ != caret_);
  caret_ = position;
  if (!keepAnchor) anchor_ = position;
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
  if (moved) NotifyCaretMoved();
}

void TRichEdit::SetCursorPosition(qsizetype position) {
  wantedX_ = -1;
  MoveCaret(position, false);
}

void TRichEdit::SetSelection(qsizetype anchor, qsizetype caret) {
  anchor = std::clamp<qsizetype>(anchor, 0, TextLength());
  if (store_.InsideLineBreak(Unsigned(anchor))) --anchor;
  anchor_ = anchor;
  wantedX_ = -1;
  MoveCaret(caret, true);
}

void TRichEdit::SelectTextRange(qsizetype start, qsizetype length) {
  start = std::clamp<qsizetype>(start, 0, TextLength());
  qsizetype end = std::clamp<qsizetype>(start + length, start, TextLength());
  // A range with an end inside a line break takes the break whole.
  if (store_.InsideLineBreak(Unsigned(start))) --start;
  if (store_.InsideLineBreak(Unsigned(end))) ++end;
  // The end first, then the start, so that the start is the one in view.
  SetSelection(start, end);
  if (end != start) {
    const qsizetype caret = caret_;
    caret_ = anchor_;
    EnsureCaretVisible();
    caret_ = caret;
  }
}

void TRichEdit::CollapseSelectionToStart() {
  SetCursorPosition(0);
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
  verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void TRichEdit::selectAll() {
  anchor_ = 0;
  caret_ = TextLength();
  wantedX_ = -1;
  viewport()->update();
  NotifyCaretMoved();
}

void TRichEdit::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode) {
  const qsizetype target = MovedPosition(operation);
  const bool vertical = operation == QTextCursor::Up || operation == QTextCursor::Down;
  if (!vertical) wantedX_ = -1;
  MoveCaret(target, mode == QTextCursor::KeepAnchor);
}

qsizetype TRichEdit::NextCharacter(qsizetype position) const {
  if (position >= TextLength()) return TextLength();
  const std::size_t line = store_.LineOf(Unsigned(position));
  const auto lineStart = Signed(store_.LineStart(line));
  const auto lineEnd = Signed(store_.LineEnd(line));
  if (position == lineEnd) return position + 2;  // over the line break
  const LineLayout& laidOut =
      LayoutOf(Signed(line), position - lineStart, position - lineStart + 1);
  const qsizetype column = position - lineStart - laidOut.from;
  return lineStart + laidOut.from +
         laidOut.layout->nextCursorPosition(static_cast<int>(column), QTextLayout::SkipCharacters);
}

qsizetype TRichEdit::PreviousCharacter(qsizetype position) const {
  if (position <= 0) return 0;
  const std::size_t line = store_.LineOf(Unsigned(position));
  const auto lineStart = Signed(store_.LineStart(line));
  if (position == lineStart) return position - 2;
  const LineLayout& laidOut =
      LayoutOf(Signed(line), position - lineStart - 1, position - lineStart);
  qsizetype column = position - lineStart - laidOut.from;
  column =
      laidOut.layout->previousCursorPosition(static_cast<int>(column), QTextLayout::SkipCharacters);
  return lineStart + laidOut.from + column;
}

qsizetype TRichEdit::NextWord(qsizetype position) const {
  if (position >= TextLength()) return TextLength();
  const std::size_t line = store_.LineOf(Unsigned(position));
  const auto lineStart = Signed(store_.LineStart(line));
  const auto lineEnd = Signed(store_.LineEnd(line));
  if (position == lineEnd) return position + 2;
  // Through the windows of a long line until a word starts or the line ends.
  while (position < lineEnd) {
    const LineLayout& laidOut =
        LayoutOf(Signed(line), position - lineStart, position - lineStart + 1);
    const auto column = static_cast<int>(position - lineStart - laidOut.from);
    const int next = laidOut.layout->nextCursorPosition(column, QTextLayout::SkipWords);
    position = lineStart + laidOut.from + next;
    if (laidOut.from + next < laidOut.to || laidOut.to == lineEnd - lineStart) break;
  }
  return std::min(position, lineEnd);
}

qsizetype TRichEdit::PreviousWord(qsizetype position) const {
  if (position <= 0) return 0;
  const std::size_t line = store_.LineOf(Unsigned(position));
  const auto lineStart = Signed(store_.LineStart(line));
  if (position == lineStart) return position - 2;
  while (position > lineStart) {
    const LineLayout& laidOut =
        LayoutOf(Signed(line), position - lineStart - 1, position - lineStart);
    const auto column = static_cast<int>(position - lineStart - laidOut.from);
    const int previous = laidOut.layout->previousCursorPosition(column, QTextLayout::SkipWords);
    position = lineStart + laidOut.from + previous;
    if (previous > 0 || laidOut.from == 0) break;
  }
  return std::max(position, lineStart);
}

qsizetype TRichEdit::VerticalMove(qsizetype lines) const {
  const auto line = Signed(store_.LineOf(Unsigned(caret_)));
  const qsizetype target = std::clamp<qsizetype>(line + lines, 0, Signed(store_.LineCount()) - 1);
  if (target == line) {
    // On the first or last line Up and Down leave the caret; a page goes to
    // the line's start or end.
    if (std::abs(lines) == 1) return caret_;
    return lines < 0 ? Signed(store_.LineStart(Unsigned(line)))
                     : Signed(store_.LineEnd(Unsigned(line)));
  }
  const qreal x = wantedX_ >= 0 ? wantedX_ : ContentX(caret_);
  return PositionAtContentX(target, x);
}

qsizetype TRichEdit::MovedPosition(QTextCursor::MoveOperation operation) const {
  const std::size_t line = store_.LineOf(Unsigned(caret_));
  switch (operation) {
    case QTextCursor::Start:
      return 0;
    case QTextCursor::End:
      return TextLength();
    case QTextCursor::StartOfLine:
    case QTextCursor::StartOfBlock:
      return Signed(store_.LineStart(line));
    case QTextCursor::EndOfLine:
    case QTextCursor::EndOfBlock:
      return Signed(store_.LineEnd(line));
    case QTextCursor::Left:
    case QTextCursor::PreviousCharacter:
      return PreviousCharacter(caret_);
    case QTextCursor::Right:
    case QTextCursor::NextCharacter:
      return NextCharacter(caret_);
    case QTextCursor::WordLeft:
    case QTextCursor::PreviousWord:
      return PreviousWord(caret_);
    case QTextCursor::WordRight:
    case QTextCursor::NextWord:
      return NextWord(caret_);
    case QTextCursor::Up:
      return VerticalMove(-1);
    case QTextCursor::Down:
      return VerticalMove(1);
    case QTextCursor::PreviousBlock:
      return line == 0 ? 0 : Signed(store_.LineStart(line - 1));
    case QTextCursor::NextBlock:
      return line + 1 < store_.LineCount() ? Signed(store_.LineStart(line + 1)) : TextLength();
    default:
      return caret_;
  }
}

qsizetype TRichEdit::LineStartAt(qsizetype position) const {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  return Signed(store_.LineStart(store_.LineOf(Unsigned(position))));
}

qsizetype TRichEdit::NextLineStartAt(qsizetype position) const {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  const std::size_t next = store_.LineOf(Unsigned(position)) + 1;
  return next < store_.LineCount() ? Signed(store_.LineStart(next)) : TextLength();
}

void TRichEdit::SelectWordAt(qsizetype position) {
  const std::size_t line = store_.LineOf(Unsigned(position));
  const auto lineStart = Signed(store_.LineStart(line));
  const auto lineEnd = Signed(store_.LineEnd(line));
  if (lineStart == lineEnd) return SetSelection(position, position);
  qsizetype at = std::min(position, lineEnd - 1);
  const auto kindOf = [this](qsizetype p) {
    const QChar c = store_.At(Unsigned(p));
    return IsWordUnit(c) ? 0 : c.isSpace() ? 1 : 2;
  };
  // A click just after a word takes that word.
  if (at > lineStart && kindOf(at) != 0 && kindOf(at - 1) == 0) --at;
  const int kind = kindOf(at);
  qsizetype from = at;
  qsizetype to = at + 1;
  if (kind != 2) {
    while (from > lineStart && kindOf(from - 1) == kind) --from;
    while (to < lineEnd && kindOf(to) == kind) ++to;
  }
  SetSelection(from, to);
}

void TRichEdit::SelectLineAt(qsizetype position) {
  const std::size_t line = store_.LineOf(Unsigned(position));
  SetSelection(Signed(store_.LineStart(line)), Signed(store_.LineEnd(line)));
}

void TRichEdit::NotifyCaretMoved() {
  emit cursorPositionChanged();
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent moved(this, static_cast<int>(caret_));
    QAccessible::updateAccessibility(&moved);
  }
}

// ---- clipboard and undo ----

void TRichEdit::CopySelection(const std::function<QString(const QString&)>& htmlOf) const {
  QApplication::clipboard()->setMimeData(new PlainTextMimeData(SelectedText(), htmlOf));
}

void TRichEdit::copy() const {
  if (!HasSelection()) return;
  QApplication::clipboard()->setMimeData(new PlainTextMimeData(SelectedText()));
}

void TRichEdit::cut() {
  if (!HasSelection() || readOnly_) return;
  copy();
  DeleteSelection();
}

void TRichEdit::paste() {
  if (readOnly_) return;
  InsertFromMimeData(QApplication::clipboard()->mimeData());
}

// Pasting while no program owns the clipboard hands over MIME data without
// formats; it holds nothing to insert.
void TRichEdit::InsertFromMimeData(const QMimeData* source) {
  if (source == nullptr || source->formats().isEmpty() || !source->hasText()) return;
  history_.Seal();
  InsertAtCaret(source->text(), EditKind::kOther, false);
}

void TRichEdit::undo() {
  if (readOnly_) return;
  const auto before = history_.Undo(store_);
  if (!before) return;
  anchor_ = Signed(before->anchor);
  caret_ = Signed(before->caret);
  AfterTextChange(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TRichEdit::redo() {
  if (readOnly_) return;
  const auto after = history_.Redo(store_);
  if (!after) return;
  anchor_ = Signed(after->anchor);
  caret_ = Signed(after->caret);
  AfterTextChange(caret_, 0);
}

// ---- the context menu ----

QMenu* TRichEdit::CreateStandardContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  const auto add = [menu](const char* caption, QKeySequence::StandardKey key, bool enabled,
                          auto slot) {
    QAction* action = menu->addAction(QCoreApplication::translate("QWidgetTextControl", caption));
    action->setShortcut(key);
    action->setShortcutVisibleInContextMenu(true);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, slot);
    return action;
  };
  const bool editable = !readOnly_;
  const QMimeData* clipboard = QApplication::clipboard()->mimeData();
  const bool canPaste = editable && clipboard != nullptr && clipboard->hasText();
  add("&Undo", QKeySequence::Undo, editable && IsUndoAvailable(), [this] { undo(); });
  add("&Redo", QKeySequence::Redo, editable && IsRedoAvailable(), [this] { redo(); });
  menu->addSeparator();
  add("Cu&t", QKeySequence::Cut, editable && HasSelection(), [this] { cut(); });
  add("&Copy", QKeySequence::Copy, HasSelection(), [this] { copy(); });
  add("&Paste", QKeySequence::Paste, canPaste, [this] { paste(); });
  add("Delete", QKeySequence::Delete, editable && HasSelection(), [this] { DeleteSelection(); });
  menu->addSeparator();
  add("Select All", QKeySequence::SelectAll, TextLength() > 0, [this] { selectAll(); });
  return menu;
}

void TRichEdit::AddMenuEntry(const QString& caption, std::function<void()> action,
                             std::function<bool()> enabled, const QKeySequence& shortcut) {
  menuEntries_.push_back({caption, std::move(action), std::move(enabled), shortcut});
}

void TRichEdit::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(CreateStandardContextMenu(this));
  if (!menuEntries_.empty()) menu->addSeparator();
  for (const MenuEntry& entry : menuEntries_) {
    QAction* action = menu->addAction(entry.caption);
    action->setShortcut(entry.shortcut);
    action->setShortcutVisibleInContextMenu(true);
    action->setEnabled(!entry.enabled || entry.enabled());
    connect(action, &QAction::triggered, this, entry.action);
  }
  // From the keyboard the menu opens below the caret's top, so that it does
  // not hide the line it acts on; from the mouse where it was clicked.
  const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                        ? viewport()->mapToGlobal(CaretRect().bottomLeft())
                        : event->globalPos();
  menu->exec(at);
  event->accept();
}

// ---- layout and geometry ----

void TRichEdit::UpdateFontMetrics() {
  const QFontMetricsF metrics(font());
  lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.lineSpacing())));
  charWidth_ = std::max<qreal>(1, metrics.averageCharWidth());
  ForgetLayouts();
}

void TRichEdit::ForgetLayouts() {
  layouts_.clear();
}

QString TRichEdit::DisplayText(qsizetype line, qsizetype from, qsizetype to) const {
  QString text = Text(Signed(store_.LineStart(Unsigned(line))) + from, to - from);
  for (QChar& c : text) c = Shown(c);
  return text;
}

qsizetype TRichEdit::ViewColumn() const {
  return static_cast<qsizetype>(horizontalScrollBar()->value() / charWidth_);
}

const TRichEdit::LineLayout& TRichEdit::LayoutOf(qsizetype line, qsizetype needFrom,
                                                 qsizetype needTo, bool moveWindow) const {
  const auto length = Signed(store_.LineLength(Unsigned(line)));
  const auto lineStart = Signed(store_.LineStart(Unsigned(line)));
  needFrom = std::clamp<qsizetype>(needFrom, 0, length);
  needTo = std::clamp<qsizetype>(needTo, needFrom, length);
  qsizetype from = 0;
  qsizetype to = length;
  if (length > kLongLine) {
    // A window never cuts a surrogate pair.
    const auto splitsPair = [&](qsizetype column) {
      return column > 0 && column < length &&
             QChar::isLowSurrogate(store_.At(Unsigned(lineStart + column))) &&
             QChar::isHighSurrogate(store_.At(Unsigned(lineStart + column - 1)));
    };
    // Every long line is cut at the same columns, so that the view's x of
    // a column stays put while the caret and the view move within them; the
    // columns move only for a column outside them.
    if (moveWindow && (needFrom < windowColumn_ || needTo > windowColumn_ + kWindow))
      windowColumn_ = std::max<qsizetype>(0, needFrom / kChunk * kChunk - kChunk);
    from = std::min(windowColumn_, length);
    to = std::min(length, from + kWindow);
    if (splitsPair(from)) --from;
    if (splitsPair(to)) ++to;
  }
  for (LineLayout& laidOut : layouts_) {
    if (laidOut.line == line && laidOut.from == from) {
      laidOut.lastUse = ++layoutUses_;
      return laidOut;
    }
  }
  if (layouts_.size() >= kLayoutsKept) {
    const auto oldest = std::min_element(
        layouts_.begin(), layouts_.end(),
        [](const LineLayout& a, const LineLayout& b) { return a.lastUse < b.lastUse; });
    layouts_.erase(oldest);
  }
  auto layout = std::make_unique<QTextLayout>(DisplayText(line, from, to), font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  const qsizetype caretColumn = caret_ - lineStart - from;
  if (!preedit_.isEmpty() && caretColumn >= 0 && caretColumn <= to - from)
    layout->setPreeditArea(static_cast<int>(caretColumn), preedit_);
  layout->beginLayout();
  QTextLine textLine = layout->createLine();
  if (textLine.isValid()) textLine.setPosition(QPointF(0, 0));
  layout->endLayout();
  const qreal x = static_cast<qreal>(from) * charWidth_;
  if (from == 0 && to == length) {
    auto* self = const_cast<TRichEdit*>(this);
    const qreal width = textLine.isValid() ? textLine.naturalTextWidth() : 0;
    if (width > widestLine_) {
      self->widestLine_ = width;
      QMetaObject::invokeMethod(
          self, [self] { self->UpdateScrollBars(); }, Qt::QueuedConnection);
    }
  }
  layouts_.push_back({line, from, to, x, std::move(layout), ++layoutUses_});
  return layouts_.back();
}

qreal TRichEdit::ContentX(qsizetype position) const {
  const std::size_t line = store_.LineOf(Unsigned(position));
  const qsizetype column = position - Signed(store_.LineStart(line));
  const LineLayout& laidOut = LayoutOf(Signed(line), column, column);
  const QTextLine textLine = laidOut.layout->lineAt(0);
  if (!textLine.isValid()) return laidOut.x;
  return laidOut.x + textLine.cursorToX(static_cast<int>(column - laidOut.from));
}

qsizetype TRichEdit::PositionAtContentX(qsizetype line, qreal x) const {
  const auto length = Signed(store_.LineLength(Unsigned(line)));
  const qsizetype estimate =
      std::clamp<qsizetype>(static_cast<qsizetype>(x / charWidth_), 0, length);
  const LineLayout& laidOut = LayoutOf(line, estimate, estimate);
  const QTextLine textLine = laidOut.layout->lineAt(0);
  qsizetype column = laidOut.from;
  if (textLine.isValid()) column += textLine.xToCursor(x - laidOut.x);
  column = std::clamp<qsizetype>(column, 0, length);
  return Signed(store_.LineStart(Unsigned(line))) + column;
}

qsizetype TRichEdit::FirstLineInView() const {
  return verticalScrollBar()->value();
}

int TRichEdit::FullLinesInView() const {
  return std::max(1, (viewport()->height() - kMargin) / lineHeight_);
}

qsizetype TRichEdit::PositionAt(const QPoint& viewportPoint) const {
  const qsizetype row =
      (viewportPoint.y() - kMargin) < 0 ? -1 : (viewportPoint.y() - kMargin) / lineHeight_;
  const qsizetype line =
      std::clamp<qsizetype>(FirstLineInView() + row, 0, Signed(store_.LineCount()) - 1);
  if (row < 0 && FirstLineInView() == 0) return 0;
  const qreal x = viewportPoint.x() - kMargin + horizontalScrollBar()->value();
  return PositionAtContentX(line, x);
}

QRect TRichEdit::CharacterRect(qsizetype position) const {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  const auto line = Signed(store_.LineOf(Unsigned(position)));
  const qreal x = ContentX(position);
  const qreal next = position < TextLength() && position < Signed(store_.LineEnd(Unsigned(line)))
                         ? ContentX(position + 1)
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

void TRichEdit::UpdateScrollBars() {
  const auto lines = Signed(store_.LineCount());
  const int full = FullLinesInView();
  QScrollBar* vertical = verticalScrollBar();
  vertical->setRange(0, static_cast<int>(std::max<qsizetype>(0, lines - full)));
  vertical->setPageStep(full);
  vertical->setSingleStep(1);
  const qreal contentWidth =
      std::max(static_cast<qreal>(longestLine_) * charWidth_, widestLine_) + 2 * kMargin + 2;
  // The range's cap, half of what an int holds, divided as ints.
  constexpr int kMostOverflow = std::numeric_limits<int>::max() / 2;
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
    const qreal x = ContentX(caret_);
    const int value = horizontal->value();
    int wanted = value;
    if (x < value) {
      wanted = static_cast<int>(std::max<qreal>(0, x - width / 4.0));
    } else if (x > value + width) {
      wanted = static_cast<int>(x - width * 3 / 4.0);
    }
    if (wanted == value) break;
    if (wanted > horizontal->maximum()) {
      widestLine_ = std::max(widestLine_, x + width / 4.0);
      UpdateScrollBars();
    }
    horizontal->setValue(wanted);
  }
}

void TRichEdit::RestartBlink() {
  caretShown_ = true;
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0) {
    blinkTimer_.start(flash / 2, this);
  } else {
    blinkTimer_.stop();
  }
}

// ---- events ----

bool TRichEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Keys the editor answers itself are not the window's shortcuts.
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEditorShortcut(key)) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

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
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const QString text = event->text();
  return (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && IsTypedText(text);
}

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
      MoveCaret(move.operation == QTextCursor::Left ? SelectionStart() : SelectionEnd(), false);
      return true;
    }
    const bool vertical = move.operation == QTextCursor::Up || move.operation == QTextCursor::Down;
    if (vertical && wantedX_ < 0) wantedX_ = ContentX(caret_);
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
    if (wantedX_ < 0) wantedX_ = ContentX(caret_);
    const qreal keptX = wantedX_;
    const int page = FullLinesInView();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setValue(vertical->value() + (pageDown ? page : -page));
    MoveCaret(VerticalMove(pageDown ? page : -page), select);
    wantedX_ = keptX;
    return true;
  }
  return false;
}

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
    history_.Seal();
    InsertAtCaret(u"\r\n", EditKind::kOther, true);
    return true;
  }
  if (event->matches(Key::DeleteStartOfWord)) return DeleteBackward(true), true;
  if (event->matches(Key::DeleteEndOfWord)) return DeleteForward(true), true;
  if (event->matches(Key::Delete)) return DeleteForward(false), true;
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
  event->ignore();
}

void TRichEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (readOnly_) {
    event->ignore();
    return;
  }
  if (event->replacementLength() > 0 || event->replacementStart() != 0) {
    const qsizetype start =
        std::clamp<qsizetype>(caret_ + event->replacementStart(), 0, TextLength());
    SetSelection(start, std::min(TextLength(), start + event->replacementLength()));
  }
  if (!event->commitString().isEmpty() || HasSelection()) {
    history_.Seal();
    InsertAtCaret(event->commitString(), EditKind::kOther, false);
  }
  preedit_ = event->preeditString();
  preeditCursor_ = static_cast<int>(preedit_.size());
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) preeditCursor_ = attribute.start;
  }
  ForgetLayouts();
  viewport()->update();
  event->accept();
}

QVariant TRichEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  const std::size_t line = store_.LineOf(Unsigned(caret_));
  const auto lineStart = Signed(store_.LineStart(line));
  // Around the caret: its line, or for a long line a stretch of it.
  const qsizetype from = std::max(lineStart, caret_ - 1000);
  const qsizetype to = std::min(Signed(store_.LineEnd(line)), caret_ + 1000);
  switch (query) {
    case Qt::ImEnabled:
      return !readOnly_;
    case Qt::ImCursorRectangle:
      return QRectF(CaretRect().translated(viewport()->pos()));
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return static_cast<int>(caret_ - from);
    case Qt::ImAnchorPosition:
      return static_cast<int>(std::clamp(anchor_, from, to) - from);
    case Qt::ImSurroundingText:
      return Text(from, to - from);
    case Qt::ImCurrentSelection:
      return SelectedText().left(1000);
    case Qt::ImMaximumTextLength:
      return maxLength_ == kNoLimit ? QVariant() : QVariant(static_cast<int>(maxLength_));
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

void TRichEdit::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setClipRect(event->rect());
  const QPalette& colours = palette();
  painter.setPen(colours.text().color());
  const qsizetype first = FirstLineInView();
  const auto lines = Signed(store_.LineCount());
  const int horizontal = horizontalScrollBar()->value();
  const qsizetype selectionStart = SelectionStart();
  const qsizetype selectionEnd = SelectionEnd();
  QTextCharFormat selected;
  selected.setBackground(colours.brush(QPalette::Highlight));
  selected.setForeground(colours.brush(QPalette::HighlightedText));
  const bool drawCaret = hasFocus() && caretShown_ && !readOnly_;
  const qsizetype caretLine = Signed(store_.LineOf(Unsigned(caret_)));
  // The columns long lines are laid out at follow the view when it leaves them.
  const qsizetype viewColumn = ViewColumn();
  const auto viewColumns = static_cast<qsizetype>(viewport()->width() / charWidth_) + 1;
  if (viewColumn < windowColumn_ || viewColumn + viewColumns > windowColumn_ + kWindow)
    windowColumn_ = std::max<qsizetype>(0, viewColumn / kChunk * kChunk - kChunk);
  for (qsizetype row = 0;; ++row) {
    const qsizetype line = first + row;
    const int top = static_cast<int>(row) * lineHeight_ + kMargin;
    if (line >= lines || top >= viewport()->height()) break;
    const auto lineStart = Signed(store_.LineStart(Unsigned(line)));
    const auto lineEnd = Signed(store_.LineEnd(Unsigned(line)));
    const LineLayout& laidOut = LayoutOf(line, viewColumn, viewColumn, false);
    const QPointF origin(laidOut.x + kMargin - horizontal, top);
    QList<QTextLayout::FormatRange> selections;
    const qsizetype windowStart = lineStart + laidOut.from;
    const qsizetype windowEnd = lineStart + laidOut.to;
    // Marks first: the selection paints over them.
    if (!marks_.empty()) AppendMarkedRanges(marks_, windowStart, windowEnd, selections);
    const qsizetype from = std::max(selectionStart, windowStart);
    const qsizetype to = std::min(selectionEnd, windowEnd);
    if (from < to) {
      selections.append(
          {static_cast<int>(from - windowStart), static_cast<int>(to - from), selected});
    }
    laidOut.layout->draw(&painter, origin, selections);
    // A selected line break shows as a little space after the line.
    if (selectionStart <= lineEnd && selectionEnd > lineEnd && laidOut.to == lineEnd - lineStart) {
      const QTextLine textLine = laidOut.layout->lineAt(0);
      const qreal end = textLine.isValid() ? textLine.naturalTextWidth() : 0;
      painter.fillRect(QRectF(origin.x() + end, top, charWidth_ / 2, lineHeight_),
                       colours.brush(QPalette::Highlight));
    }
    if (drawCaret && line == caretLine) {
      const qsizetype column = caret_ - windowStart;
      if (column >= 0 && column <= laidOut.to - laidOut.from) {
        const int shift = preedit_.isEmpty() ? 0 : preeditCursor_;
        laidOut.layout->drawCursor(&painter, origin, static_cast<int>(column) + shift, 1);
      }
    }
  }
}

void TRichEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void TRichEdit::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    UpdateFontMetrics();
    UpdateScrollBars();
  }
}

void TRichEdit::scrollContentsBy(int /*dx*/, int /*dy*/) {
  viewport()->update();
}

void TRichEdit::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
    if (readOnly_) return;
    SetCursorPosition(PositionAt(point));
    InsertFromMimeData(QApplication::clipboard()->mimeData(QClipboard::Selection));
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const qsizetype position = PositionAt(point);
  const bool thirdClick =
      sinceDoubleClick_.isValid() &&
      sinceDoubleClick_.elapsed() < QApplication::doubleClickInterval() &&
      (point - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
  sinceDoubleClick_.invalidate();
  history_.Seal();
  if (thirdClick) {
    SelectLineAt(position);
    return;
  }
  wantedX_ = -1;
  MoveCaret(position, event->modifiers() & Qt::ShiftModifier);
  selectingWithMouse_ = true;
}

void TRichEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!selectingWithMouse_ || !(event->buttons() & Qt::LeftButton)) return;
  dragPoint_ = event->position().toPoint();
  MoveCaret(PositionAt(dragPoint_), true);
  if (viewport()->rect().contains(dragPoint_)) {
    autoScrollTimer_.stop();
  } else if (!autoScrollTimer_.isActive()) {
    autoScrollTimer_.start(kAutoScrollMs, this);
  }
}

void TRichEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  selectingWithMouse_ = false;
  autoScrollTimer_.stop();
  QClipboard* clipboard = QApplication::clipboard();
  if (HasSelection() && clipboard->supportsSelection())
    clipboard->setText(SelectedText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                       QClipboard::Selection);
}

void TRichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  SelectWordAt(PositionAt(point));
  sinceDoubleClick_.start();
  doubleClickPoint_ = point;
}

void TRichEdit::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
  viewport()->update();
}

void TRichEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blinkTimer_.stop();
  history_.Seal();
  viewport()->update();
}

void TRichEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blinkTimer_.timerId()) {
    caretShown_ = !caretShown_;
    viewport()->update(CaretRect().adjusted(-2, 0, 2, 0));
    return;
  }
  if (event->timerId() == autoScrollTimer_.timerId()) {
    // While a drag is held outside the view, the view follows it.
    const QRect inside = viewport()->rect();
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    if (dragPoint_.y() < inside.top()) vertical->setValue(vertical->value() - 1);
    if (dragPoint_.y() > inside.bottom()) vertical->setValue(vertical->value() + 1);
    if (dragPoint_.x() < inside.left()) horizontal->setValue(horizontal->value() - lineHeight_);
    if (dragPoint_.x() > inside.right()) horizontal->setValue(horizontal->value() + lineHeight_);
    MoveCaret(PositionAt(dragPoint_), true);
    return;
  }
  QAbstractScrollArea::timerEvent(event);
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
  event->setDropAction(Qt::CopyAction);
  event->accept();
  setFocus();
}
