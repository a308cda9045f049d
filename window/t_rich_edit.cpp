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

namespace {

constexpr QChar kBlockSeparator = QChar::ParagraphSeparator;

// Editor line breaks (block separators) as CR LF.
QString WithCrLf(const QString& raw) {
  QString text;
  text.reserve(raw.size() + raw.count(kBlockSeparator));
  qsizetype from = 0;
  for (qsizetype at = raw.indexOf(kBlockSeparator); at >= 0;
       at = raw.indexOf(kBlockSeparator, from)) {
    text.append(QStringView(raw).mid(from, at - from));
    text.append(u"\r\n");
    from = at + 1;
  }
  text.append(QStringView(raw).mid(from));
  return text;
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
}

QString TRichEdit::WholeText() const {
  return WithCrLf(document()->toRawText());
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
    if (block != document()->begin()) text += u"\r\n";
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
  // characterCount() includes one separator per block, the last one implicit.
  return doc->characterCount() - 1 + (doc->blockCount() - 1);
}

int TRichEdit::LineCount() const {
  const QTextDocument* doc = document();
  const bool lastLineEmpty = doc->lastBlock().length() == 1;
  return lastLineEmpty ? doc->blockCount() - 1 : doc->blockCount();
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
  QString plain = textCursor().selectedText();
  plain.replace(kBlockSeparator, u'\n');
  auto* mime = new QMimeData;
  mime->setText(plain);
  mime->setHtml(HtmlOfPlainText(plain));
  QApplication::clipboard()->setMimeData(mime);
}

void TRichEdit::SetCursorPosition(qsizetype position) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(static_cast<int>(position));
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
  const qsizetype lineBreaks = last.blockNumber() - first.blockNumber();
  return cursor.selectionEnd() - cursor.selectionStart() + lineBreaks;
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
  QPlainTextEdit::keyPressEvent(event);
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
  if (maxLength_ == kNoLimit) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  const QString text = source->text();
  const qsizetype room = Room();
  if (EditorLength(text) <= room) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  // A paste that would pass the limit inserts only what fits.
  const QString fitting = FittingPrefix(text, room);
  if (fitting.isEmpty()) {
    QApplication::beep();
    return;
  }
  QMimeData partial;
  partial.setText(fitting);
  QPlainTextEdit::insertFromMimeData(&partial);
}
