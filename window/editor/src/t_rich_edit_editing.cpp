// How the editor's text changes: every edit goes through Edit() and
// AfterTextChange(), which records the step, forgets the layouts of the
// lines it touched and tells the window; the clipboard and undo are edits too.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "glossomat/editor/caret_moves.h"
#include "glossomat/editor/t_rich_edit.h"
#include "glossomat/textstore/line_breaks.h"
#include "plain_text_mime_data.h"
#include "rich_edit_units.h"

namespace textstore = glossomat::textstore;
using glossomat::editor::detail::Signed;
using glossomat::editor::detail::Unsigned;
using glossomat::editor::detail::ViewOf;

// Starts over with a new text. The store and the history are both emptied and the load is not
// recorded, so it cannot be undone; the length limit is not applied. The line count is taken
// before the clearing because ForgetLines() needs the difference between old and new.
void TRichEdit::setPlainText(const QString& text) {
  const std::size_t linesBefore = store_.LineCount();
  store_.Clear();
  history_.Clear();
  store_.Replace(0, 0, ViewOf(text));
  caret_ = anchor_ = 0;
  longestLine_ = 0;
  layouts_->SetWidestLine(0);
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  ForgetLines(0, TextLength(), linesBefore);
  AfterTextChange(0, TextLength());
}

// Unlike setPlainText() this is one recorded edit, so undo brings the old text back. It calls
// Edit() directly and so passes by the length limit.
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
  // Edit() leaves the caret behind the appended text, so the caret and anchor saved above are put
  // back. Both still fit, as text was only added after them.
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
  const std::size_t linesBefore = store_.LineCount();
  // The caller writes straight into the store's new space, which spares building a QString first;
  // from here on the step is recorded like any other edit.
  AfterEdit(store_.InsertWritten(store_.Size(), Unsigned(length), write), before, false,
            linesBefore);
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

// Units that may still be added once `replaced` units are gone: with a limit of 100, a text of 98
// and 5 selected, that is 7. A text too far over the limit gives 0, not a negative number.
qsizetype TRichEdit::Room(qsizetype replaced) const {
  if (maxLength_ == kNoLimit) return std::numeric_limits<qsizetype>::max() / 2;
  return std::max<qsizetype>(0, maxLength_ - TextLength() + replaced);
}

// Replaces the selection with as much of the text as the limit allows. With `whole` set it is all
// or nothing, as for a key: a CR LF with room for 1 unit beeps and changes nothing, so the
// selection stays too. An empty text just deletes the selection.
void TRichEdit::InsertAtCaret(QStringView text, EditKind kind, bool whole) {
  const qsizetype replaced = SelectionEnd() - SelectionStart();
  const qsizetype room = Room(replaced);
  const std::u16string_view units = ViewOf(text);
  // The cost counts line breaks as CR LF, the form the store holds, so it can exceed text.size().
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
  const std::size_t linesBefore = store_.LineCount();
  // Only a single code unit counts as typing for the history; a typed surrogate pair, being two,
  // does not.
  AfterEdit(store_.Replace(Unsigned(position), Unsigned(length), ViewOf(text)), before,
            kind == EditKind::kTyping && text.size() == 1, linesBefore);
}

// The order matters. Position and length are copied and the removed text is announced before the
// edit is moved into the history, and the caret is placed before AfterTextChange(), which scrolls
// to it and tells listeners. The insertion is announced last, once caret and layouts match the new
// text.
void TRichEdit::AfterEdit(textstore::Edit edit, textstore::Selection before, bool typing,
                          std::size_t linesBefore) {
  const auto from = Signed(edit.position);
  const auto inserted = Signed(edit.insertedLength);
  if (QAccessible::isActive() && !edit.removed.empty()) {
    QAccessibleTextRemoveEvent removed(this, static_cast<int>(from),
                                       QString::fromStdU16String(edit.removed));
    QAccessible::updateAccessibility(&removed);
  }
  history_.Record(std::move(edit), before, typing);
  caret_ = anchor_ = from + inserted;
  ForgetLines(from, inserted, linesBefore);
  AfterTextChange(from, inserted);
  if (QAccessible::isActive() && inserted > 0) {
    QAccessibleTextInsertEvent added(this, static_cast<int>(from), Text(from, inserted));
    QAccessible::updateAccessibility(&added);
  }
}

void TRichEdit::ForgetLines(qsizetype from, qsizetype insertedLength, std::size_t linesBefore) {
  const std::size_t first = store_.LineOf(Unsigned(from));
  const std::size_t last = store_.LineOf(Unsigned(from + insertedLength));
  layouts_->Edited(Signed(first), Signed(last), Signed(store_.LineCount()) - Signed(linesBefore));
}

void TRichEdit::AfterTextChange(qsizetype from, qsizetype insertedLength) {
  marks_.clear();  // they marked places of the text before
  // The longest line can only have grown among the lines the edit touched.
  const std::size_t first = store_.LineOf(Unsigned(from));
  const std::size_t last = store_.LineOf(Unsigned(from + insertedLength));
  std::size_t longest = 0;
  for (std::size_t line = first; line <= last; ++line)
    longest = std::max(longest, store_.LineLength(line));
  // Shortening the longest line does not lower this: with 80 kept and 30 found in a text of 500 it
  // stays 80. Only a whole text shorter than that brings it down.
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
    from = glossomat::editor::PreviousWord(store_, *layouts_, caret_);
  } else if (store_.InsideLineBreak(Unsigned(from))) {
    // The caret is just after a CR LF: at 4 in "ab\r\n", position 3 lies between the two units, so
    // the deletion starts at 2 and takes both.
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
  const qsizetype to = word ? glossomat::editor::NextWord(store_, *layouts_, caret_)
                            : glossomat::editor::NextCharacter(store_, *layouts_, caret_);
  Edit(caret_, to - caret_, {}, EditKind::kOther);
}

void TRichEdit::CopySelection(const std::function<QString(const QString&)>& htmlOf) const {
  // The clipboard takes ownership of the object, so it is not deleted here.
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

// The history changes the store itself and returns the selection to restore, or nothing when there
// is no step to undo. The change must not be recorded as a new step, so this goes past AfterEdit()
// and calls ForgetLines() and AfterTextChange() directly.
void TRichEdit::undo() {
  if (readOnly_) return;
  const std::size_t linesBefore = store_.LineCount();
  textstore::Change changed;
  const auto before = history_.Undo(store_, &changed);
  if (!before) return;
  anchor_ = Signed(before->anchor);
  caret_ = Signed(before->caret);
  ForgetLines(Signed(changed.position), Signed(changed.insertedLength), linesBefore);
  AfterTextChange(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TRichEdit::redo() {
  if (readOnly_) return;
  const std::size_t linesBefore = store_.LineCount();
  textstore::Change changed;
  const auto after = history_.Redo(store_, &changed);
  if (!after) return;
  anchor_ = Signed(after->anchor);
  caret_ = Signed(after->caret);
  ForgetLines(Signed(changed.position), Signed(changed.insertedLength), linesBefore);
  AfterTextChange(caret_, 0);
}
