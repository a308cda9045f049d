// One line far longer than the stretch the editor lays out at a time: every
// key must act on it as Qt's own plain editor acts on the same line.
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "form_fixture.h"

namespace {

struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  QString text;                     // what the key types, if anything
  bool throughInputMethod = false;  // the text comes as an input method's commit
};

const KeyCase kKeys[] = {
    {"letter", Qt::Key_unknown, {}, QStringLiteral("я")},
    {"input method", Qt::Key_unknown, {}, QStringLiteral("ё"), true},
    {"Enter", Qt::Key_Return, {}, {}},
    {"Backspace", Qt::Key_Backspace, {}, {}},
    {"Delete", Qt::Key_Delete, {}, {}},
    {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, {}},
    {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, {}},
    {"Left", Qt::Key_Left, {}, {}},
    {"Right", Qt::Key_Right, {}, {}},
    {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, {}},
    {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, {}},
    {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, {}},
    {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, {}},
    {"Ctrl+Shift+Right", Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, {}},
    {"Home", Qt::Key_Home, {}, {}},
    {"End", Qt::Key_End, {}, {}},
    {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, {}},
    {"Shift+End", Qt::Key_End, Qt::ShiftModifier, {}},
    {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, {}},
    {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, {}},
    {"Up", Qt::Key_Up, {}, {}},
    {"Down", Qt::Key_Down, {}, {}},
};

// The editor lays a line this long out in windows of a few thousand units.
constexpr int kLineLength = 3 * 4096 + 77;

// Words with spaces, and a stretch without any across the windows' edges,
// so that those edges fall both between words and inside one.
QString LongLine() {
  QString line;
  const QString words[] = {QStringLiteral("кот "), QStringLiteral("word "),
                           QStringLiteral("слово, ")};
  for (int i = 0; line.size() < kLineLength; ++i) line += words[i % 3];
  line.truncate(kLineLength);
  line.replace(4000, 3000, QString(3000, u'ж'));
  return line;
}

// At the ends, in the middle, and beside the edges of the laid-out windows.
const int kPositions[] = {
    0,    1,   kLineLength / 2, kLineLength - 1, kLineLength, 1023, 1024, 1025, 4095, 4096, 4097,
    5120, 8192};

// Qt's editor counts a line break one; ours two.
qsizetype OurPosition(const QString& plain, int position) {
  return position + plain.left(position).count(u'\n');
}

void Press(QWidget* target, const KeyCase& key) {
  if (key.throughInputMethod) {
    QInputMethodEvent composing(key.text, {});
    QApplication::sendEvent(target, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(key.text);
    QApplication::sendEvent(target, &commit);
    return;
  }
  QTest::sendKeyEvent(QTest::Click, target, key.key, key.text, key.modifiers);
}

QString WithCrLf(QString text) {
  return text.replace(u'\n', QStringLiteral("\r\n"));
}

TEST_F(FormTest, KeysInALongLineActAsInQtsOwnEditor) {
  const QString line = LongLine();
  Paste(line);
  ASSERT_EQ(Input()->WholeText(), line);
  QPlainTextEdit whole;  // Qt's editor, the same settings
  whole.setLineWrapMode(QPlainTextEdit::NoWrap);
  whole.setFont(Input()->font());
  whole.resize(Input()->size());
  whole.setPlainText(line);

  for (const int position : kPositions) {
    for (const KeyCase& key : kKeys) {
      SCOPED_TRACE(
          QStringLiteral("%1 at %2").arg(QLatin1String(key.name)).arg(position).toStdString());
      Input()->SetCursorPosition(position);
      QTextCursor cursor = whole.textCursor();
      cursor.setPosition(position);
      whole.setTextCursor(cursor);
      Press(Input(), key);
      Press(&whole, key);

      const QString expected = whole.toPlainText();
      ASSERT_EQ(Input()->toPlainText(), expected);
      ASSERT_EQ(Input()->WholeText(), WithCrLf(expected));
      EXPECT_EQ(Input()->TextLength(), WithCrLf(expected).size());
      EXPECT_EQ(Input()->LineCount(), expected.count(u'\n') + (expected.endsWith(u'\n') ? 0 : 1));
      EXPECT_EQ(StatusChars(), QStringLiteral(" символов %1").arg(WithCrLf(expected).size()));
      EXPECT_EQ(Input()->CaretPosition(), OurPosition(expected, whole.textCursor().position()));
      EXPECT_EQ(Input()->AnchorPosition(), OurPosition(expected, whole.textCursor().anchor()));

      if (expected != line) {  // undo takes it back to the line, redo forward again
        Input()->undo();
        ASSERT_EQ(Input()->WholeText(), line);
        Input()->redo();
        ASSERT_EQ(Input()->WholeText(), WithCrLf(expected));
        Input()->undo();
        whole.setPlainText(line);
      }
    }
  }
}

TEST_F(FormTest, TextsWithLongLinesCount) {
  const QString line = LongLine();
  const QString texts[] = {
      QStringLiteral("a\n") + line + QStringLiteral("\nb"),
      line + u'\n' + line,
      line + u'\n',
      line + QStringLiteral("\n\n") + line.left(4097),
  };
  for (const QString& text : texts) {
    const QString crLf = WithCrLf(text);
    const auto lines = static_cast<int>(text.count(u'\n') + (text.endsWith(u'\n') ? 0 : 1));
    for (const bool pasted : {true, false}) {
      SCOPED_TRACE(::testing::Message() << text.size() << (pasted ? " pasted" : " set"));
      Input()->clear();
      if (pasted) {
        Paste(text);
      } else {
        Input()->setPlainText(text);
        EXPECT_FALSE(Input()->IsUndoAvailable());  // a text set anew has no history
      }
      EXPECT_EQ(Input()->WholeText(), crLf);
      EXPECT_EQ(Input()->toPlainText(), text);
      EXPECT_EQ(Input()->TextLength(), crLf.size());
      EXPECT_EQ(Input()->LineCount(), lines);
      EXPECT_EQ(StatusLines(), QStringLiteral(" строк %1").arg(lines));
    }
  }
}

TEST_F(FormTest, UpAndDownFromALongLineReachTheLinesAroundIt) {
  const QString line = LongLine();
  Paste(QStringLiteral("первая строка\n") + line + QStringLiteral("\nпоследняя строка"));
  const qsizetype lineStart = 15;
  const qsizetype lastStart = lineStart + line.size() + 2;
  for (const qsizetype inLine : {qsizetype{5}, line.size() / 2, line.size() - 5}) {
    SCOPED_TRACE(inLine);
    Input()->SetCursorPosition(lineStart + inLine);
    QTest::keyClick(Input(), Qt::Key_Down);
    EXPECT_GE(Input()->CaretPosition(), lastStart);
    QTest::keyClick(Input(), Qt::Key_Up);
    // Back where it was: Up and Down keep the caret's column.
    EXPECT_NEAR(static_cast<double>(Input()->CaretPosition()),
                static_cast<double>(lineStart + inLine), 2);
    QTest::keyClick(Input(), Qt::Key_Up);
    EXPECT_LT(Input()->CaretPosition(), lineStart);
  }
}

TEST_F(FormTest, ASelectionInALongLineCopiesAsQtsOwnEditorCopiesIt) {
  const QString line = LongLine();
  const QString text =
      QStringLiteral("первая\n") + line + QStringLiteral("\nпоследняя\u00A0строка");
  Paste(text);
  QPlainTextEdit whole;
  whole.setPlainText(text);
  const struct {
    int from;
    int to;
  } selections[] = {{3, kLineLength / 2},
                    {100, static_cast<int>(text.size()) - 3},
                    {0, static_cast<int>(text.size())}};
  for (const auto& selection : selections) {
    SCOPED_TRACE(selection.from);
    Input()->SetSelection(OurPosition(text, selection.from), OurPosition(text, selection.to));
    QTextCursor wholeCursor(whole.document());
    wholeCursor.setPosition(selection.from);
    wholeCursor.setPosition(selection.to, QTextCursor::KeepAnchor);
    whole.setTextCursor(wholeCursor);

    QTest::keyClick(&whole, Qt::Key_C, Qt::ControlModifier);
    const QString qtsCopy = QApplication::clipboard()->mimeData()->text();
    QTest::keyClick(Input(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    // The same text, except that Qt's editor copies a no-break space as a
    // space where ours keeps every unit as it is.
    EXPECT_EQ(copied->text(), text.mid(selection.from, selection.to - selection.from));
    EXPECT_EQ(QString(copied->text()).replace(QChar::Nbsp, u' '), qtsCopy);
    EXPECT_TRUE(copied->html().contains(QStringLiteral("кот word")));
  }
}

TEST_F(FormTest, TheViewFollowsTheCaretAlongALongLine) {
  const QString line = LongLine();
  Paste(line);
  QScrollBar* sideways = Input()->horizontalScrollBar();
  for (const qsizetype position : {qsizetype{0}, qsizetype{6000}, line.size(), qsizetype{10}}) {
    SCOPED_TRACE(position);
    Input()->SetCursorPosition(position);
    const QRect caret = Input()->CharacterRect(position);
    EXPECT_TRUE(Input()->viewport()->rect().contains(caret.topLeft())) << caret.x();
    EXPECT_EQ(Input()->PositionAt(caret.center() - QPoint(caret.width() / 2, 0)), position);
  }
  EXPECT_EQ(sideways->value(), 0);
}

}  // namespace
