// The window's plain-text editor: a view of our own over a text store that
// holds the code units exactly as they came in, each line break as CR LF.
// Only the lines in view are laid out and painted, a very long line only
// around the part in view, so that ten million characters in any shape (one
// line, millions of short lines) cost about twice their size in memory and a
// key, a click or a paste stays quick. Every position the editor takes or
// gives counts the code units of WholeText(), a line break two; no position
// falls between a CR and its LF.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QString>
#include <QTextCursor>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "glossomat/editor/line_layouts.h"
#include "glossomat/textstore/edit_history.h"
#include "glossomat/textstore/text_store.h"

class QMenu;
class QMimeData;

class TRichEdit : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr qsizetype kNoLimit = -1;

  explicit TRichEdit(QWidget* parent = nullptr);
  ~TRichEdit() override;

  // The text exactly as it came in, each line break as CR LF: one copy.
  QString WholeText() const;
  // Copies `length` units of the text from `position` (as in WholeText()) to `out`.
  void CopyText(qsizetype position, qsizetype length, QChar* out) const;
  // `length` units of it from `position`, clamped to the text.
  QString Text(qsizetype position, qsizetype length) const;
  qsizetype TextLength() const { return static_cast<qsizetype>(store_.Size()); }
  // The lines of the text: every line break ends one, a final line break
  // begins none, and an empty text has none.
  int LineCount() const;
  // The text with LF line breaks, as plain-text editors give it.
  QString toPlainText() const;

  // Replaces the text; the undo history goes with the old one.
  void setPlainText(const QString& text);
  void clear() { setPlainText(QString()); }
  // Replaces the whole text as one step that undo takes back.
  void ReplaceText(const QString& text);
  // Types text at the caret in place of the selection, as far as the limit lets it.
  void insertPlainText(const QString& text);
  // Appends lines after the text, each followed by a line break; the caret stays.
  void AppendLines(const QStringList& lines);
  // Appends `length` units after the text as `write` writes them straight
  // into the store (lines ended by CR LF, no other line break); the caret and the view stay.
  void AppendWritten(qsizetype length, const std::function<void(char16_t*)>& write);
  // Replaces a range as one step, as far as the limit lets the new text in.
  void ReplaceRange(qsizetype position, qsizetype length, const QString& text);

  void SetMaxLength(qsizetype maxLength) { maxLength_ = maxLength; }
  qsizetype MaxLength() const { return maxLength_; }
  void setReadOnly(bool readOnly);
  bool isReadOnly() const { return readOnly_; }

  qsizetype CaretPosition() const { return caret_; }
  qsizetype AnchorPosition() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  qsizetype SelectionStart() const { return std::min(caret_, anchor_); }
  qsizetype SelectionEnd() const { return std::max(caret_, anchor_); }
  QString SelectedText() const;
  // Puts the caret at a position, nothing selected.
  void SetCursorPosition(qsizetype position);
  // Selects from `anchor` to `caret` and scrolls the caret into view.
  void SetSelection(qsizetype anchor, qsizetype caret);
  // Selects `length` units from `start` and scrolls them into view.
  void SelectTextRange(qsizetype start, qsizetype length);
  // Collapses the selection to the start of the text and scrolls it into view.
  void CollapseSelectionToStart();
  // The caret moves as the key for `operation` moves it.
  void moveCursor(QTextCursor::MoveOperation operation,
                  QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);

  void selectAll();
  void copy() const;
  void cut();
  void paste();
  void undo();
  void redo();
  bool IsUndoAvailable() const { return history_.CanUndo(); }
  bool IsRedoAvailable() const { return history_.CanRedo(); }

  // Puts the selection on the clipboard as plain text and as HTML; `htmlOf`
  // makes the HTML from the plain text (by default its lines as they are).
  void CopySelection(const std::function<QString(const QString&)>& htmlOf = nullptr) const;

  // The editor's own context menu: undo, redo, cut, copy, paste, delete and
  // select all in Qt's translatable words, then the entries added below.
  QMenu* CreateStandardContextMenu(QWidget* parent);
  // An entry of the window's own below the standard ones; `enabled` is asked
  // each time the menu opens; `shortcut` is only shown.
  void AddMenuEntry(const QString& caption, std::function<void()> action,
                    std::function<bool()> enabled, const QKeySequence& shortcut);

  // Where a character is drawn, in the viewport, and the position nearest to
  // a point of it.
  QRect CharacterRect(qsizetype position) const;
  qsizetype PositionAt(const QPoint& viewportPoint) const;
  // Where the line that holds a position starts, and where the next one does
  // (the text's end for the last line).
  qsizetype LineStartAt(qsizetype position) const;
  qsizetype NextLineStartAt(qsizetype position) const;
  // Ranges (start, length, in text order, not overlapping) painted with a
  // background of their own under the text, as the detail window marks a
  // word's repetitions; any change of the text clears them.
  void SetMarkedRanges(std::vector<std::pair<qsizetype, qsizetype>> ranges);
  const std::vector<std::pair<qsizetype, qsizetype>>& MarkedRanges() const { return marks_; }
  // Bytes the text, its line index and undo history hold.
  std::size_t StoreMemoryBytes() const { return store_.MemoryBytes(); }

  // Lets tests hand the editor MIME data as a paste or a drop would.
  void insertFromMimeDataForTest(const QMimeData* source) { InsertFromMimeData(source); }

 signals:
  void textChanged();
  void cursorPositionChanged();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct MenuEntry {
    QString caption;
    std::function<void()> action;
    std::function<bool()> enabled;
    QKeySequence shortcut;
  };
  enum class EditKind { kTyping, kOther };

  // The one way the text changes: replaces a range, records the step, puts
  // the caret after what came in and tells the window.
  void Edit(qsizetype position, qsizetype length, QStringView text, EditKind kind);
  // The rest of Edit() once the store has done `edit`; the text had
  // `linesBefore` lines before it.
  void AfterEdit(glossomat::textstore::Edit edit, glossomat::textstore::Selection before,
                 bool typing, std::size_t linesBefore);
  // Types text in place of the selection; the limit lets in what fits (all
  // or nothing when `whole`), with a beep when nothing does.
  void InsertAtCaret(QStringView text, EditKind kind, bool whole);
  void InsertFromMimeData(const QMimeData* source);
  // How many more units fit under the limit once `replaced` units go.
  qsizetype Room(qsizetype replaced) const;
  // Forgets the layouts of the lines a change touched: `insertedLength`
  // units came in at `from` in place of what went, and the text had
  // `linesBefore` lines before.
  void ForgetLines(qsizetype from, qsizetype insertedLength, std::size_t linesBefore);
  // The rest of any change of the text, around `from` .. `from + insertedLength`.
  void AfterTextChange(qsizetype from, qsizetype insertedLength);
  void DeleteSelection();
  void DeleteBackward(bool word);
  void DeleteForward(bool word);

  void MoveCaret(qsizetype position, bool keepAnchor);
  void SelectWordAt(qsizetype position);
  void SelectLineAt(qsizetype position);
  bool HandleMoveKey(QKeyEvent* event);
  bool HandleEditKey(QKeyEvent* event);
  static bool IsEditorShortcut(const QKeyEvent* event);
  // While a drag is held outside the view, the view follows it.
  void AutoScroll();

  // Geometry.
  qsizetype ViewColumn() const;  // the column at the view's left edge, roughly
  int FullLinesInView() const;
  qsizetype FirstLineInView() const;
  QRect CaretRect() const;  // in the viewport
  void EnsureCaretVisible();
  void UpdateScrollBars();
  void UpdateFontMetrics();
  void RestartBlink();
  void NotifyCaretMoved();

  glossomat::textstore::TextStore store_;
  glossomat::textstore::EditHistory history_;
  qsizetype caret_ = 0;
  qsizetype anchor_ = 0;
  qreal wantedX_ = -1;  // the column kept by Up and Down, in content coordinates
  qsizetype maxLength_ = kNoLimit;
  bool readOnly_ = false;

  int preeditCursor_ = 0;  // where the caret is in the input method's text

  // Laid out as lines are drawn or measured, from const members too: a cache
  // of its own, apart from what the editor holds.
  const std::unique_ptr<glossomat::editor::LineLayouts> layouts_;
  int lineHeight_ = 1;
  qreal charWidth_ = 1;        // the font's average, for estimates only
  qsizetype longestLine_ = 0;  // units of the longest line seen, an upper bound

  QBasicTimer blinkTimer_;
  bool caretShown_ = true;
  QBasicTimer autoScrollTimer_;
  QPoint dragPoint_;
  bool selectingWithMouse_ = false;
  QElapsedTimer sinceDoubleClick_;
  QPoint doubleClickPoint_;

  std::vector<MenuEntry> menuEntries_;
  std::vector<std::pair<qsizetype, qsizetype>> marks_;  // see SetMarkedRanges
};
