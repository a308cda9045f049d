// The editor widget alone: the signals each action sends, and what it draws
// after edits, against an editor given the same text at once.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "glossomat/editor/t_rich_edit.h"

namespace {

struct SignalCase {
  const char* name;
  std::function<void(TRichEdit&)> action;
  int textChanges;
  int caretMoves;
};

TEST(RichEdit, SendsOneSignalForEachChangeAndNoneWithout) {
  const SignalCase cases[] = {
      {"a typed letter", [](TRichEdit& e) { QTest::keyClick(&e, Qt::Key_A); }, 1, 1},
      {"a move to the right", [](TRichEdit& e) { QTest::keyClick(&e, Qt::Key_Right); }, 0, 1},
      {"to the end, then one past it",
       [](TRichEdit& e) {
         // Only the first call moves the caret; the step right from the end changes nothing, so
         // the two calls together send one signal.
         e.SetCursorPosition(e.TextLength());
         e.moveCursor(QTextCursor::Right);
       },
       0, 1},
      {"select all", [](TRichEdit& e) { e.selectAll(); }, 0, 1},
      {"undo with nothing done", [](TRichEdit& e) { e.undo(); }, 0, 0},
      {"copy", [](TRichEdit& e) { e.copy(); }, 0, 0},
      {"a letter typed into a read-only editor",
       [](TRichEdit& e) {
         // Switching to read-only must send nothing either, as both spies are already counting.
         e.setReadOnly(true);
         QTest::keyClick(&e, Qt::Key_A);
       },
       0, 0},
      {"marks",
       [](TRichEdit& e) {
         e.SetMarkedRanges({{0, 2}});
       },
       0, 0},
      {"undo of a typed word",
       [](TRichEdit& e) {
         // Three keys send one of each signal apiece and the undo one more: 3 + 1 = 4.
         QTest::keyClicks(&e, QStringLiteral("dom"));
         e.undo();
       },
       4, 4},
  };
  for (const SignalCase& c : cases) {
    TRichEdit editor;
    editor.setPlainText(QStringLiteral("кот\nпёс"));
    editor.SetCursorPosition(0);
    // The spies come after the text and the caret are set, so that signals of the setup are not
    // counted.
    const QSignalSpy textChanges(&editor, &TRichEdit::textChanged);
    const QSignalSpy caretMoves(&editor, &TRichEdit::cursorPositionChanged);
    c.action(editor);
    EXPECT_EQ(textChanges.count(), c.textChanges) << c.name;
    EXPECT_EQ(caretMoves.count(), c.caretMoves) << c.name;
  }
}

// What the view shows, the caret put at the start.
QImage Drawn(TRichEdit& editor) {
  // A script leaves the caret wherever it ended; without a common place, the edited and the fresh
  // editor could give different pictures of equal lines.
  editor.SetCursorPosition(0);
  return editor.viewport()->grab().toImage();
}

struct ScriptCase {
  const char* name;
  std::function<void(TRichEdit&)> script;
};

TEST(RichEdit, DrawsEveryLineAsItIsAfterEdits) {
  const ScriptCase cases[] = {
      {"lines appended and taken back with the caret at the top",
       [](TRichEdit& e) {
         e.AppendLines({QStringLiteral("WWWW"), QStringLiteral("MMMM")});
         // Drawing here has the editor show the appended lines first, so the undo must take away
         // something already drawn.
         Drawn(e);
         e.undo();
       }},
      {"a line broken, undone and done again",
       [](TRichEdit& e) {
         e.SetCursorPosition(2);
         QTest::keyClick(&e, Qt::Key_Return);
         // Each state is drawn before the next step, so a layout wrongly kept from an earlier
         // state can show up in the final picture.
         Drawn(e);
         e.undo();
         Drawn(e);
         e.redo();
       }},
      {"lines removed from the middle",
       [](TRichEdit& e) {
         e.SetSelection(3, 13);
         QTest::keyClick(&e, Qt::Key_Backspace);
       }},
      {"lines put before the first",
       [](TRichEdit& e) {
         e.SetCursorPosition(0);
         e.insertPlainText(QStringLiteral("x\ny\n"));
       }},
  };
  for (const ScriptCase& c : cases) {
    TRichEdit edited;
    edited.resize(300, 200);
    // Neighbouring lines differ in letter and length, so one drawn in another's place changes the
    // picture.
    edited.setPlainText(QStringLiteral("iiii\nWWWWWWW\nii\nMMMMM\niiiiiii\nW"));
    Drawn(edited);  // every line laid out before the edits
    c.script(edited);
    TRichEdit fresh;
    // The same size as the edited editor, as images of different sizes are not equal.
    fresh.resize(300, 200);
    fresh.setPlainText(edited.toPlainText());
    EXPECT_EQ(Drawn(edited), Drawn(fresh)) << c.name;
  }
}

}  // namespace
