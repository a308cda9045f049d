#include "t_rich_edit.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "fragment_mime_data.h"

namespace {

using line_pieces::IsContinuation;

constexpr QChar kBlockSeparator = QChar::ParagraphSeparator;

// Editor line breaks (block separators) as CR LF; the separators at seams go.
QString WithCrLf(const QString& raw, const line_pieces::SeamIndex& seams) {
  QString text;
  text.reserve(raw.size() + raw.count(kBlockSeparator));
  qsizetype from = 0;
  auto seam = seams.Positions().begin();
  for (qsizetype at = raw.indexOf(kBlockSeparator); at >= 0;
       at = raw.indexOf(kBlockSeparator, from)) {
    text.append(QStringView(raw).mid(from, at - from));
    while (seam != seams.Positions().end() && *seam < at) ++seam;
    if (seam == seams.Positions().end() || *seam != at) text.append(u"\r\n");
    from = at + 1;
  }
  text.append(QStringView(raw).mid(from));
  return text;
}

// What QTextCursor::insertText() takes for a line break.
bool IsLineBreak(QChar c) {
  return c == u'\r' || c == u'\n' || c == kBlockSeparator || c == QChar(0xFDD0) ||
         c == QChar(0xFDD1);
}

// Keys that delete or move backwards by a character or a word, and forwards.
bool GoesBack(const QKeyEvent* event) {
  return (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) ||
         event->matches(QKeySequence::DeleteStartOfWord) ||
         event->matches(QKeySequence::MoveToPreviousChar) ||
         event->matches(QKeySequence::MoveToPreviousWord) ||
         event->matches(QKeySequence::SelectPreviousChar) ||
         event->matches(QKeySequence::SelectPreviousWord);
}

bool GoesForward(const QKeyEvent* event) {
  return event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord) ||
         event->matches(QKeySequence::MoveToNextChar) ||
         event->matches(QKeySequence::MoveToNextWord) ||
         event->matches(QKeySequence::SelectNextChar) ||
         event->matches(QKeySequence::SelectNextWord);
}

bool ExtendsSelection(const QKeyEvent* event) {
  return event->matches(QKeySequence::SelectPreviousChar) ||
         event->matches(QKeySequence::SelectPreviousWord) ||
         event->matches(QKeySequence::SelectNextChar) ||
         event->matches(QKeySequence::SelectNextWord);
}

// One step through pasted text: how many code units it takes from the text
// and how many it costs in the editor, where every line break counts two.
// A CR LF and a surrogate pair are taken whole.
struct Step {
  qsizetype units;
  qsizetype cost;
};

Step StepAt(QStringView text, qsizetype i) {
  const QChar c = text[i];
  const bool hasNext = i + 1 < text.size();
  if (c == u'\r' && hasNext && text[i + 1] == u'\n') return {2, 2};
  if (c == u'\r' || c == u'\n' || c == kBlockSeparator) return {1, 2};
  if (c.isHighSurrogate() && hasNext && text[i + 1].isLowSurrogate()) return {2, 2};
  return {1, 1};
}

// How long text becomes in the editor.
qsizetype EditorLength(QStringView text) {
  qsizetype length = 0;
  for (qsizetype i = 0; i < text.size();) {
    const Step step = StepAt(text, i);
    length += step.cost;
    i += step.units;
  }
  return length;
}

// The longest start of text that takes at most room units in the editor.
QString FittingPrefix(const QString& text, qsizetype room) {
  qsizetype used = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    const Step step = StepAt(text, i);
    if (used + step.cost > room) break;
    used += step.cost;
    i += step.units;
  }
  return text.left(i);
}

QString HtmlOfPlainText(const QString& plain) {
  QString html = QStringLiteral("<html><body>\n<!--StartFragment-->");
  const QStringList lines = plain.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) html += QStringLiteral("<br />");
    html += lines[i].toHtmlEscaped();
  }
  html += QStringLiteral("<!--EndFragment-->\n</body></html>");
  return html;
}

}  // namespace

TRichEdit::TRichEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
  connect(document(), &QTextDocument::contentsChange, this, &TRichEdit::FollowChange);
  connect(document(), &QTextDocument::contentsChanged, this, &TRichEdit::ReshapeLongLines);
}

QString TRichEdit::WholeText() const {
  return WithCrLf(document()->toRawText(), seams_);
}

void TRichEdit::setPlainText(const QString& text) {
  QPlainTextEdit::setPlainText(QString());
  QTextDocument* doc = document();
  const bool undoWasEnabled = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);  // like the base class: no undo step, history gone
  InsertPlainText(text);
  doc->setUndoRedoEnabled(undoWasEnabled);
  doc->setModified(false);
  moveCursor(QTextCursor::Start);
}

QString TRichEdit::toPlainText() const {
  return line_pieces::WithoutSeams(QPlainTextEdit::toPlainText(), 0, seams_);
}

QString TRichEdit::WholeText(const std::function<void()>& pause) const {
  constexpr qsizetype kUnitsBetweenPauses = 16 * 1024;
  bool changed = false;
  const QMetaObject::Connection watch = connect(document(), &QTextDocument::contentsChange,
                                                [&changed](int, int, int) { changed = true; });
  QString text;
  text.reserve(TextLength());
  qsizetype sincePause = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block != document()->begin() && !IsContinuation(block)) text += u"\r\n";
    text += block.text();  // raw: keeps no-break spaces and line separators
    sincePause += block.length();
    if (sincePause < kUnitsBetweenPauses) continue;
    sincePause = 0;
    pause();
    if (changed) break;  // the blocks may be gone: start over
  }
  disconnect(watch);
  return changed ? WholeText() : text;
}

qsizetype TRichEdit::TextLength() const {
  const QTextDocument* doc = document();
  // characterCount() includes one separator per block, the last one implicit;
  // a line break counts two, a seam nothing.
  return doc->characterCount() - 1 + (doc->blockCount() - 1) - 2 * seams_.Count();
}

int TRichEdit::LineCount() const {
  const QTextDocument* doc = document();
  const QTextBlock last = doc->lastBlock();
  const bool lastLineEmpty = last.length() == 1 && !IsContinuation(last);
  const int lines = doc->blockCount() - static_cast<int>(seams_.Count());
  return lastLineEmpty ? lines - 1 : lines;
}

void TRichEdit::AppendLines(const QStringList& lines) {
  if (lines.isEmpty()) return;
  // One insertion of the joined lines: line by line is far slower for long lists.
  QString joined = lines.join(kBlockSeparator);
  joined += kBlockSeparator;
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(joined);
}

void TRichEdit::CopySelection(const std::function<QString(const QString&)>& htmlOf) const {
  const QTextCursor cursor = textCursor();
  QString plain = line_pieces::WithoutSeams(cursor.selectedText(), cursor.selectionStart(), seams_);
  plain.replace(kBlockSeparator, u'\n');
  auto* mime = new QMimeData;
  mime->setText(plain);
  mime->setHtml(htmlOf ? htmlOf(plain) : HtmlOfPlainText(plain));
  QApplication::clipboard()->setMimeData(mime);
}

void TRichEdit::ReplaceText(const QString& text) {
  selectAll();
  InsertPlainText(text);
}

void TRichEdit::SetCursorPosition(qsizetype position) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(seams_.DocumentPosition(position));
  setTextCursor(cursor);
}

qsizetype TRichEdit::TextPosition(int documentPosition) const {
  return documentPosition - seams_.CountBetween(0, documentPosition);
}

void TRichEdit::CollapseSelectionToStart() {
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::Start);
  setTextCursor(cursor);
  ensureCursorVisible();
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

qsizetype TRichEdit::SelectionLength() const {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return 0;
  const QTextBlock first = document()->findBlock(cursor.selectionStart());
  const QTextBlock last = document()->findBlock(cursor.selectionEnd());
  // Every separator in the selection is one unit of it; a line break counts
  // one more, a seam one less.
  const qsizetype separators = last.blockNumber() - first.blockNumber();
  const qsizetype seams = seams_.CountBetween(cursor.selectionStart(), cursor.selectionEnd());
  return cursor.selectionEnd() - cursor.selectionStart() + separators - 2 * seams;
}

qsizetype TRichEdit::Room() const {
  if (maxLength_ == kNoLimit) return std::numeric_limits<qsizetype>::max();
  return std::max<qsizetype>(0, maxLength_ - TextLength() + SelectionLength());
}

void TRichEdit::keyPressEvent(QKeyEvent* event) {
  if (maxLength_ != kNoLimit && !isReadOnly()) {
    const bool isLineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    const bool insertsText = isLineBreak || (!typed.isEmpty() && typed.front().isPrint());
    const qsizetype cost = isLineBreak ? 2 : typed.size();
    if (insertsText && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        cost > Room()) {
      QApplication::beep();
      event->accept();
      return;
    }
  }
  if (MoveInLongLine(event)) {
    event->accept();
    return;
  }
  if (MoveOverWordAcrossSeams(event)) {
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::InsertParagraphSeparator) &&
      IsContinuation(document()->findBlock(textCursor().selectionStart()))) {
    // A new block takes the format of the block it splits: a line break
    // typed in a piece of a long line must not mark the next line a piece.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertBlock(line_pieces::LineStartFormat(cursor.blockFormat()), cursor.charFormat());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
    return;
  }
  StepOverSeam(event);
  QPlainTextEdit::keyPressEvent(event);
}

bool TRichEdit::MoveInLongLine(const QKeyEvent* event) {
  using Key = QKeySequence::StandardKey;
  const auto is = [event](std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [event](Key key) { return event->matches(key); });
  };
  const bool toStart = is({Key::MoveToStartOfLine, Key::SelectStartOfLine});
  const bool toEnd = is({Key::MoveToEndOfLine, Key::SelectEndOfLine});
  const bool up = is({Key::MoveToPreviousLine, Key::MoveToPreviousPage});
  const bool down = is({Key::MoveToNextLine, Key::MoveToNextPage});
  if (!toStart && !toEnd && !up && !down) return false;
  QTextCursor cursor = textCursor();
  QTextBlock first = cursor.block();
  while (IsContinuation(first)) first = first.previous();
  QTextBlock last = cursor.block();
  while (IsContinuation(last.next())) last = last.next();
  // A line held whole, and not below a long one: the base class's keys.
  if (first == last && !(up && IsContinuation(first.previous()))) return false;

  const QTextCursor::MoveMode mode = is({Key::SelectStartOfLine, Key::SelectEndOfLine})
                                         ? QTextCursor::KeepAnchor
                                         : QTextCursor::MoveAnchor;
  if (toStart) {
    cursor.setPosition(first.position(), mode);
  } else if (toEnd) {
    cursor.setPosition(last.position() + last.length() - 1, mode);
  } else {
    // To the next line, or the start of the line before, where the cursor's
    // column would be; on the first or last line the key does nothing.
    QTextBlock target = up ? first.previous() : last.next();
    if (!target.isValid()) return true;
    // A page away from a long line: a screenful of the rows shown.
    if (is({Key::MoveToPreviousPage, Key::MoveToNextPage})) return false;
    while (up && IsContinuation(target)) target = target.previous();
    document()->documentLayout()->blockBoundingRect(cursor.block());  // lays both out
    document()->documentLayout()->blockBoundingRect(target);
    const QTextLine from = cursor.block().layout()->lineForTextPosition(cursor.positionInBlock());
    const QTextLine to = target.layout()->lineAt(0);
    if (!from.isValid() || !to.isValid()) return false;
    const qreal x = from.cursorToX(cursor.positionInBlock());
    cursor.setPosition(target.position() + to.xToCursor(x), mode);
  }
  setTextCursor(cursor);
  return true;
}

bool TRichEdit::MoveOverWordAcrossSeams(const QKeyEvent* event) {
  using Key = QKeySequence::StandardKey;
  const auto is = [event](std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [event](Key key) { return event->matches(key); });
  };
  const bool back = is({Key::DeleteStartOfWord, Key::MoveToPreviousWord, Key::SelectPreviousWord});
  const bool forward = is({Key::DeleteEndOfWord, Key::MoveToNextWord, Key::SelectNextWord});
  if (!back && !forward) return false;
  const bool deletes = is({Key::DeleteStartOfWord, Key::DeleteEndOfWord});
  QTextCursor cursor = textCursor();
  if (cursor.hasSelection() && !is({Key::SelectPreviousWord, Key::SelectNextWord})) return false;
  // A seam between two letters or digits lies inside a word.
  const auto inWordSeam = [](const QTextCursor& at) {
    QTextBlock before = at.block();
    QTextBlock after = at.block();
    if (at.atBlockStart() && IsContinuation(at.block())) {
      before = at.block().previous();
    } else if (at.atBlockEnd() && IsContinuation(at.block().next())) {
      after = at.block().next();
    } else {
      return false;
    }
    const QString beforeText = before.text();
    const QString afterText = after.text();
    return !beforeText.isEmpty() && !afterText.isEmpty() && beforeText.back().isLetterOrNumber() &&
           afterText.front().isLetterOrNumber();
  };
  const QTextCursor::MoveOperation operation =
      back ? QTextCursor::PreviousWord : QTextCursor::NextWord;
  QTextCursor probe = cursor;
  const auto step = [&] {
    if (back && probe.atBlockStart() && IsContinuation(probe.block())) {
      probe.setPosition(probe.position() - 1);
    } else if (!back && probe.atBlockEnd() && IsContinuation(probe.block().next())) {
      probe.setPosition(probe.position() + 1);
    }
    probe.movePosition(operation);
  };
  step();
  if (!inWordSeam(probe)) return false;  // the base class's move is the same
  while (inWordSeam(probe)) step();
  cursor.setPosition(probe.position(), deletes || cursor.hasSelection() ||
                                               is({Key::SelectPreviousWord, Key::SelectNextWord})
                                           ? QTextCursor::KeepAnchor
                                           : QTextCursor::MoveAnchor);
  if (deletes) cursor.removeSelectedText();
  setTextCursor(cursor);
  return true;
}

void TRichEdit::StepOverSeam(const QKeyEvent* event) {
  QTextCursor cursor = textCursor();
  const bool extends = ExtendsSelection(event);
  if (cursor.hasSelection() && !extends) return;
  const QTextCursor::MoveMode mode = extends ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
  if (GoesBack(event) && cursor.atBlockStart() && IsContinuation(cursor.block())) {
    cursor.setPosition(cursor.position() - 1, mode);
  } else if (GoesForward(event) && cursor.atBlockEnd() && IsContinuation(cursor.block().next())) {
    cursor.setPosition(cursor.position() + 1, mode);
  } else {
    return;
  }
  setTextCursor(cursor);
}

void TRichEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (maxLength_ != kNoLimit && EditorLength(event->commitString()) > Room()) {
    QInputMethodEvent trimmed(event->preeditString(), event->attributes());
    trimmed.setCommitString(FittingPrefix(event->commitString(), Room()), event->replacementStart(),
                            event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&trimmed);
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

// Pasting while no program owns the clipboard hands over MIME data without
// formats, which the base class's insertion does not survive on X11.
bool TRichEdit::canInsertFromMimeData(const QMimeData* source) const {
  if (source == nullptr || source->formats().isEmpty()) return false;
  return QPlainTextEdit::canInsertFromMimeData(source);
}

void TRichEdit::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || source->formats().isEmpty() || !source->hasText()) return;
  if (source->formats().constFirst() == QStringLiteral("text/markdown")) {
    QPlainTextEdit::insertFromMimeData(source);  // the base class converts it
    return;
  }
  const QString text = source->text();
  const qsizetype room = Room();
  if (maxLength_ == kNoLimit || EditorLength(text) <= room) {
    InsertPlainText(text);
    return;
  }
  // A paste that would pass the limit inserts only what fits.
  const QString fitting = FittingPrefix(text, room);
  if (fitting.isEmpty()) {
    QApplication::beep();
    return;
  }
  InsertPlainText(fitting);
}

QMimeData* TRichEdit::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  if (seams_.CountBetween(cursor.selectionStart(), cursor.selectionEnd()) == 0) {
    return QPlainTextEdit::createMimeDataFromSelection();
  }
  // The copy joins the pieces of long lines again. The text is plain, so a
  // fragment of the joined text is the same as one of the selection.
  return new FragmentMimeData(QTextDocumentFragment::fromPlainText(
      line_pieces::WithoutSeams(cursor.selectedText(), cursor.selectionStart(), seams_)));
}

void TRichEdit::InsertPlainText(const QString& text) {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  for (qsizetype from = 0; from <= text.size();) {
    qsizetype end = from;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    const QStringView line = QStringView(text).mid(from, end - from);
    qsizetype pieceStart = 0;
    for (const qsizetype cut : line_pieces::CutPoints(line)) {
      cursor.insertText(line.mid(pieceStart, cut - pieceStart).toString());
      cursor.insertBlock(line_pieces::ContinuationFormat(cursor.blockFormat()),
                         cursor.charFormat());
      pieceStart = cut;
    }
    cursor.insertText(line.mid(pieceStart).toString());
    if (end == text.size()) break;
    const bool crLf = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n';
    cursor.insertBlock(line_pieces::LineStartFormat(cursor.blockFormat()), cursor.charFormat());
    from = end + (crLf ? 2 : 1);
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
}

void TRichEdit::FollowChange(int from, int removed, int added) {
  seams_.Update(*document(), from, removed, added);
  if (changedFrom_ < 0) {
    changedFrom_ = from;
    changedTo_ = from + added;
    return;
  }
  if (changedTo_ >= from + removed) changedTo_ += added - removed;
  changedFrom_ = std::min(changedFrom_, from);
  changedTo_ = std::max({changedTo_, from + added, changedFrom_});
}

void TRichEdit::ReshapeLongLines() {
  if (reshaping_ || changedFrom_ < 0) return;
  QTextDocument* doc = document();
  const QTextBlock first = doc->findBlock(changedFrom_);
  QTextBlock last = doc->findBlock(std::min(changedTo_, doc->characterCount() - 1));
  changedFrom_ = changedTo_ = -1;
  if (!first.isValid()) return;
  if (!last.isValid()) last = doc->lastBlock();
  const auto tooLong = [](const QTextBlock& block) {
    return block.length() - 1 > line_pieces::kLongestBlock;
  };
  const auto joinsPrevious = [](const QTextBlock& block) {
    const QTextBlock previous = block.previous();
    return IsContinuation(block) && block.length() - 1 < line_pieces::kShortestPiece &&
           previous.isValid() &&
           previous.length() + block.length() - 2 <= line_pieces::kLongestBlock;
  };
  bool needed = false;
  for (QTextBlock block = first; block.isValid() && !needed; block = block.next()) {
    needed = tooLong(block) || joinsPrevious(block);
    if (block == last) break;
  }
  if (!needed) return;

  reshaping_ = true;
  // One undo step with the change that called for it; a text that cannot be
  // undone (just set) is reshaped without leaving a step of its own.
  const bool undoable = doc->isUndoAvailable();
  const bool undoWasEnabled = doc->isUndoRedoEnabled();
  if (!undoable) doc->setUndoRedoEnabled(false);
  QTextCursor cursor(doc);
  if (undoable) {
    cursor.joinPreviousEditBlock();
  } else {
    cursor.beginEditBlock();
  }
  // From the last block back, so that the positions still to visit stay put.
  for (QTextBlock block = last;;) {
    const QTextBlock previous = block.previous();
    const bool isFirst = block == first;
    if (joinsPrevious(block)) {
      const QTextBlockFormat format = previous.blockFormat();
      cursor.setPosition(block.position() - 1);
      cursor.deleteChar();
      cursor.setBlockFormat(format);
    } else if (tooLong(block)) {
      const QString text = block.text();
      const auto cuts = line_pieces::CutPoints(text);
      const QTextBlockFormat format = line_pieces::ContinuationFormat(block.blockFormat());
      const QTextCharFormat charFormat = block.charFormat();
      for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        cursor.setPosition(block.position() + static_cast<int>(*cut));
        cursor.insertBlock(format, charFormat);
      }
    }
    if (isFirst || !previous.isValid()) break;
    block = previous;
  }
  cursor.endEditBlock();
  if (!undoable) doc->setUndoRedoEnabled(undoWasEnabled);
  changedFrom_ = changedTo_ = -1;
  reshaping_ = false;
}

void TRichEdit::SelectTextRange(qsizetype start, qsizetype length) {
  // The document position of a WholeText() position: each block holds its
  // characters, and the break after it counts two in the text if it is a
  // line break, nothing if it is a seam, and one in the document either way.
  const auto documentPosition = [this](qsizetype position) {
    qsizetype whole = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      const qsizetype inBlock = block.length() - 1;
      if (position <= whole + inBlock) return block.position() + static_cast<int>(position - whole);
      whole += inBlock;
      const QTextBlock next = block.next();
      if (!next.isValid()) break;
      if (!IsContinuation(next)) {
        whole += 2;
        if (position < whole) return block.position() + static_cast<int>(inBlock);
      }
    }
    return document()->characterCount() - 1;
  };
  QTextCursor cursor = textCursor();
  cursor.setPosition(documentPosition(start));
  cursor.setPosition(documentPosition(start + length), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  ensureCursorVisible();
}
