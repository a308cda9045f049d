// One line far longer than the input's pieces: every key must act on it as
// the plain editor acts on the same line held whole.
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "form_fixture.h"
#include "line_pieces.h"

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
    {"Home", Qt::Key_Home, {}, {}},
    {"End", Qt::Key_End, {}, {}},
    {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, {}},
    {"Shift+End", Qt::Key_End, Qt::ShiftModifier, {}},
    {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, {}},
    {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, {}},
    {"Up", Qt::Key_Up, {}, {}},
    {"Down", Qt::Key_Down, {}, {}},
    {"Page Up", Qt::Key_PageUp, {}, {}},
    {"Page Down", Qt::Key_PageDown, {}, {}},
};

constexpr int kLineLength = 5 * line_pieces::kLongestBlock + 77;

// Words with spaces, and one stretch without any, so that cuts fall both
// after spaces and inside a word.
QString LongLine() {
  QString line;
  const QString words[] = {QStringLiteral("кот "), QStringLiteral("word "),
                           QStringLiteral("слово, ")};
  for (int i = 0; line.size() < kLineLength; ++i) line += words[i % 3];
  line.truncate(kLineLength);
  line.replace(2 * line_pieces::kLongestBlock, line_pieces::kLongestBlock,
               QString(line_pieces::kLongestBlock, u'ж'));
  return line;
}

// Positions at the start, in the middle, at the end, and on and beside the
// first and last seam and one inside a word.
QList<int> Positions(const TRichEdit* input) {
  QList<int> positions = {0, 1, kLineLength / 2, kLineLength - 1, kLineLength};
  const QTextDocument* document = input->document();
  const QString text = input->WholeText();
  QList<QTextBlock> seams = {document->begin().next(), document->lastBlock()};
  for (QTextBlock block = document->begin().next(); block.isValid(); block = block.next()) {
    const int at = static_cast<int>(input->TextPosition(block.position()));
    if (text[at - 1].isLetter() && text[at].isLetter()) {
      seams.append(block);
      break;
    }
  }
  EXPECT_EQ(seams.size(), 3);
  for (const QTextBlock& block : seams) {
    const int seam = static_cast<int>(input->TextPosition(block.position()));
    positions.append({seam - 1, seam, seam + 1});
  }
  return positions;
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

QString Describe(const KeyCase& key, int position) {
  return QStringLiteral("%1 at %2").arg(QString::fromLatin1(key.name)).arg(position);
}

TEST_F(FormTest, KeysInALongLineActAsOnTheLineHeldWhole) {
  const QString line = LongLine();
  Paste(line);
  ASSERT_GT(Input()->document()->blockCount(), 5);  // held in pieces
  ASSERT_EQ(Input()->WholeText(), line);
  QPlainTextEdit whole;  // the plain editor, the same settings
  whole.setLineWrapMode(QPlainTextEdit::NoWrap);
  whole.setFont(Input()->font());
  whole.resize(Input()->size());
  whole.setPlainText(line);
  ASSERT_EQ(whole.document()->blockCount(), 1);

  for (const int position : Positions(Input())) {
    for (const KeyCase& key : kKeys) {
      SCOPED_TRACE(Describe(key, position).toStdString());
      Input()->SetCursorPosition(position);
      QTextCursor cursor = whole.textCursor();
      cursor.setPosition(position);
      whole.setTextCursor(cursor);
      Press(Input(), key);
      Press(&whole, key);

      const QString expected = whole.toPlainText();
      ASSERT_EQ(Input()->toPlainText(), expected);
      QString expectedCrLf = expected;
      expectedCrLf.replace(u'\n', QStringLiteral("\r\n"));
      ASSERT_EQ(Input()->WholeText(), expectedCrLf);
      EXPECT_EQ(Input()->TextLength(), expectedCrLf.size());
      const bool lastLineEmpty = whole.document()->lastBlock().length() == 1;
      EXPECT_EQ(Input()->LineCount(), whole.document()->blockCount() - (lastLineEmpty ? 1 : 0));
      EXPECT_EQ(StatusChars(), QStringLiteral(" символов %1").arg(expectedCrLf.size()));
      // The cursor and the selection, in text positions.
      const QTextCursor ours = Input()->textCursor();
      const QTextCursor theirs = whole.textCursor();
      EXPECT_EQ(Input()->TextPosition(ours.position()), theirs.position());
      EXPECT_EQ(Input()->TextPosition(ours.anchor()), theirs.anchor());

      if (expected != line) {  // undo takes both back to the line, redo forward again
        Input()->undo();
        whole.undo();
        ASSERT_EQ(Input()->WholeText(), line);
        ASSERT_EQ(whole.toPlainText(), line);
        Input()->redo();
        ASSERT_EQ(Input()->WholeText(), expectedCrLf);
        Input()->undo();
      }
    }
  }
}

TEST_F(FormTest, TextsWithLongLinesCountAsHeldWhole) {
  const QString line = LongLine();
  const QString texts[] = {
      QStringLiteral("a\n") + line + QStringLiteral("\nb"),
      line + u'\n' + line,
      line + u'\n',
      line + QStringLiteral("\n\n") + line.left(line_pieces::kLongestBlock + 1),
  };
  for (const QString& text : texts) {
    QString crLf = text;
    crLf.replace(u'\n', QStringLiteral("\r\n"));
    const auto lines = static_cast<int>(text.count(u'\n') + (text.endsWith(u'\n') ? 0 : 1));
    for (const bool pasted : {true, false}) {
      SCOPED_TRACE(::testing::Message() << text.size() << (pasted ? " pasted" : " set"));
      Input()->clear();
      if (pasted) {
        Paste(text);
      } else {
        Input()->setPlainText(text);
        EXPECT_FALSE(Input()->document()->isUndoAvailable());  // cutting leaves no step
      }
      EXPECT_GT(Input()->document()->blockCount(), lines);  // held in pieces
      EXPECT_EQ(Input()->WholeText(), crLf);
      EXPECT_EQ(Input()->WholeText([] {}), crLf);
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
  const qsizetype lineStart = 14;
  const qsizetype lastStart = lineStart + line.size() + 1;
  for (const qsizetype inLine : {qsizetype{5}, line.size() / 2, line.size() - 5}) {
    SCOPED_TRACE(inLine);
    Input()->SetCursorPosition(lineStart + inLine);
    QTest::keyClick(Input(), Qt::Key_Down);
    EXPECT_GE(Input()->TextPosition(Input()->textCursor().position()), lastStart);
    QTest::keyClick(Input(), Qt::Key_Up);
    const qsizetype back = Input()->TextPosition(Input()->textCursor().position());
    EXPECT_GE(back, lineStart);
    EXPECT_LT(back, lineStart + line_pieces::kLongestBlock);  // the line's start, not a piece
    QTest::keyClick(Input(), Qt::Key_Up);
    EXPECT_LT(Input()->TextPosition(Input()->textCursor().position()), lineStart);
  }
}

TEST_F(FormTest, ASelectionAcrossPiecesCopiesAsTheLineHeldWhole) {
  const QString line = LongLine();
  QString text = QStringLiteral("первая\n") + line + QStringLiteral("\nпоследняя\u00A0строка");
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
    Input()->SetCursorPosition(selection.to);
    const int to = Input()->textCursor().position();
    Input()->SetCursorPosition(selection.from);
    QTextCursor cursor = Input()->textCursor();
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    Input()->setTextCursor(cursor);
    QTextCursor wholeCursor(whole.document());
    wholeCursor.setPosition(selection.from);
    wholeCursor.setPosition(selection.to, QTextCursor::KeepAnchor);
    whole.setTextCursor(wholeCursor);

    QTest::keyClick(&whole, Qt::Key_C, Qt::ControlModifier);
    const QString expectedText = QApplication::clipboard()->mimeData()->text();
    const QString expectedHtml = QApplication::clipboard()->mimeData()->html();
    const QStringList expectedFormats = QApplication::clipboard()->mimeData()->formats();
    QTest::keyClick(Input(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->text(), expectedText);
    EXPECT_EQ(copied->html(), expectedHtml);
    EXPECT_EQ(copied->formats(), expectedFormats);
    EXPECT_EQ(expectedText.size(), selection.to - selection.from);
  }
}

}  // namespace
