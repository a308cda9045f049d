// A plain-text editor that behaves like the rich edit controls the window was
// designed around: its whole text with CR LF line breaks, a line count, a
// length limit counted in those units, and copy as plain and rich text.
// Lines of more than a few thousand characters are held cut into pieces (see
// line_pieces.h), which only the display shows: every count, copy, key and
// the text itself read the lines whole.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <functional>

#include "line_pieces.h"

class QMimeData;

class TRichEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  static constexpr qsizetype kNoLimit = -1;

  explicit TRichEdit(QWidget* parent = nullptr);

  // The text exactly as typed, each line break as CR LF. Unlike toPlainText()
  // it keeps no-break spaces and line separators as they are.
  QString WholeText() const;
  // The same text, copied a few thousand code units at a time with `pause`
  // called in between, so that the window can answer while a long text is
  // copied. If the text changes during a pause, it is copied again in one go:
  // the result is always one consistent text.
  QString WholeText(const std::function<void()>& pause) const;
  // Length and line count of WholeText(), from the document's own counts.
  qsizetype TextLength() const;
  int LineCount() const;
  // Replaces the text as QPlainTextEdit::setPlainText() does, long lines
  // going in as pieces at once. Hides the base class's version, which would
  // lay a long line out whole before it could be cut.
  void setPlainText(const QString& text);
  // The text as QPlainTextEdit::toPlainText() gives it, long lines whole.
  // Hides the base class's version, which would show where lines are cut.
  QString toPlainText() const;

  void SetMaxLength(qsizetype maxLength) { maxLength_ = maxLength; }
  qsizetype MaxLength() const { return maxLength_; }

  // Appends lines after the current text, each followed by a line break.
  void AppendLines(const QStringList& lines);
  // Puts the selection on the clipboard as plain text and as HTML; `htmlOf`
  // makes the HTML from the plain text (by default its lines as they are).
  void CopySelection(const std::function<QString(const QString&)>& htmlOf = nullptr) const;
  // Replaces the whole text as one undo step, long lines going in as pieces.
  void ReplaceText(const QString& text);
  // Puts the cursor before the character at a position of the text, each
  // line break counting one.
  void SetCursorPosition(qsizetype position);
  // The position in the text, each line break counting one, of a position
  // in the document.
  qsizetype TextPosition(int documentPosition) const;
  // Collapses the selection to the start of the text and scrolls it into view.
  void CollapseSelectionToStart();

  // Selects `length` code units from `start`, positions as in WholeText()
  // (CR LF counting two), and scrolls the selection into view.
  void SelectTextRange(qsizetype start, qsizetype length);

  // Lets tests hand the editor MIME data as a paste or a drop would.
  void insertFromMimeDataForTest(const QMimeData* source) { insertFromMimeData(source); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // Keeps the seams and the stretch that may need cutting in step with the document.
  void FollowChange(int from, int removed, int added);
  // Cuts lines that grew too long and joins pieces that became short, in the
  // same undo step as the change that made them so.
  void ReshapeLongLines();
  // Inserts plain text at the cursor as one undo step, long lines already in pieces.
  void InsertPlainText(const QString& text);
  // Home, End, Up and Down as in the line held whole; false for keys and
  // lines that need nothing of the kind.
  bool MoveInLongLine(const QKeyEvent* event);
  // Word keys, where the word goes on past a seam; false for any other case.
  bool MoveOverWordAcrossSeams(const QKeyEvent* event);
  // Moves the cursor over a seam before a key that would otherwise stop at it.
  void StepOverSeam(const QKeyEvent* event);

  // How many more code units (CR LF counting two) fit under the limit once
  // the selection is replaced.
  qsizetype Room() const;
  qsizetype SelectionLength() const;

  qsizetype maxLength_ = kNoLimit;
  line_pieces::SeamIndex seams_;
  int changedFrom_ = -1;  // the stretch changed since the last reshaping
  int changedTo_ = -1;
  bool reshaping_ = false;
};
