#include <QMimeData>

#include "form_fixture.h"

namespace {

TEST_F(FormTest, PastingAnEmptyClipboardDoesNothing) {
  Paste(QStringLiteral("кот"));
  QApplication::clipboard()->clear();
  QTest::keyClick(Input(), Qt::Key_V, Qt::ControlModifier);
  Input()->paste();
  QMimeData noFormats;
  Input()->insertFromMimeDataForTest(&noFormats);
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("кот"));
}

TEST_F(FormTest, InputStopsAtItsLimit) {
  const qsizetype limit = TForm1::kInputLimit;
  // Lines of 100 units (98 letters and CR LF), then 96 letters: limit - 3 in all.
  QString text = QString(98, u'a').append(u'\n').repeated(limit / 100);
  text.append(QString(limit % 100 - 3, u'a'));
  Input()->setPlainText(text);
  ASSERT_EQ(Input()->TextLength(), limit - 3);
  Input()->moveCursor(QTextCursor::End);
  Paste(QStringLiteral("b\nc\nd"));  // only "b" and one line break fit
  EXPECT_EQ(Input()->TextLength(), limit);
  EXPECT_TRUE(Input()->WholeText().endsWith(QStringLiteral("ab\r\n")));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов %1").arg(limit));
  Type(QStringLiteral("x\n"));
  EXPECT_EQ(Input()->TextLength(), limit);
  QTest::keyClick(Input(), Qt::Key_Backspace);  // removes the line break: two units free
  Type(QStringLiteral("xyz"));
  EXPECT_EQ(Input()->TextLength(), limit);
  EXPECT_TRUE(Input()->WholeText().endsWith(QStringLiteral("abxy")));
  Input()->selectAll();
  Type(QStringLiteral("q"));  // replacing the selection makes room
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("q"));
}

TEST_F(FormTest, PastedLineBreaksOfEveryKindBecomeCrLf) {
  Paste(QStringLiteral("a\r\nb\nc\rd"));
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("a\r\nb\r\nc\r\nd"));
  EXPECT_EQ(StatusLines(), QStringLiteral(" строк 4"));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 10"));
}

TEST_F(FormTest, LongLineStaysOneLine) {
  Paste(QString(100'000, u'ж'));
  EXPECT_EQ(StatusLines(), QStringLiteral(" строк 1"));
  EXPECT_EQ(Input()->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(FormTest, TextCopiedInSlicesIsOneConsistentText) {
  QString text;
  for (int i = 0; i < 20000; ++i) text += QStringLiteral("строка %1\u00A0x\u2028y\n").arg(i);
  Input()->setPlainText(text);
  const QString whole = Input()->WholeText();

  int pauses = 0;
  EXPECT_EQ(Input()->WholeText([&] { ++pauses; }), whole);
  EXPECT_GT(pauses, 10);

  // An edit during a pause, here at the start: the copy starts over.
  int pausesBeforeEdit = 3;
  const QString edited = Input()->WholeText([&] {
    if (--pausesBeforeEdit == 0)
      QTextCursor(Input()->document()).insertText(QStringLiteral("new "));
  });
  EXPECT_EQ(edited, QStringLiteral("new ") + whole);
  EXPECT_EQ(edited, Input()->WholeText());
}

}  // namespace
