#include "t_rich_edit.h"

#include <algorithm>
#include <limits>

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

void TRichEdit::CopySelection() const {
  const QTextCursor cursor = textCursor();
  QString plain =
      line_pieces::WithoutSeams(cursor.selectedText(), cursor.selectionStart(), seams_);
  plain.replace(kBlockSeparator, u'\n');
  auto* mime = new QMimeData;
  mime->setText(plain);
  mime->setHtml(HtmlOfPlainText(plain));
  QApplication::clipboard()->setMimeData(mime);
}

void TRichEdit::SetCursorPosition(qsizetype position) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(seams_.DocumentPosition(position));
  setTextCursor(cursor);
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
  StepOverSeam(event);
  QPlainTextEdit::keyPressEvent(event);
  // A new block takes the format of the one it was split from: a line break
  // typed in a piece of a long line must not mark the next line as its piece.
  QTextCursor cursor = textCursor();
  if (event->matches(QKeySequence::InsertParagraphSeparator) && cursor.atBlockStart() &&
      IsContinuation(cursor.block())) {
    cursor.joinPreviousEditBlock();
    cursor.setBlockFormat(line_pieces::LineStartFormat(cursor.blockFormat()));
    cursor.endEditBlock();
  }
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
  // The copy joins the pieces of long lines again.
  QTextDocument joined;
  QTextCursor into(&joined);
  into.insertFragment(QTextDocumentFragment(cursor));
  for (QTextBlock block = joined.lastBlock(); block.isValid();) {
    const QTextBlock previous = block.previous();
    if (IsContinuation(block) && previous.isValid()) {
      const QTextBlockFormat format = previous.blockFormat();
      into.setPosition(block.position() - 1);
      into.deleteChar();
      into.setBlockFormat(format);
    }
    block = previous;
  }
  return new FragmentMimeData(QTextDocumentFragment(&joined));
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
