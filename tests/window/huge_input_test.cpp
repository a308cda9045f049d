// The window at the sizes users bring: the largest input it accepts, and one
// line of a million characters. Slow under the sanitizers, so these run in
// the release build only; their timings are the window benchmark's.
#include <QTimer>

#include "form_fixture.h"

namespace {

TEST_F(FormTest, LargestInputIsAnalysedWholeWhileTheWindowAnswers) {
  // LF line breaks, which the editor takes in as CR LF.
  QString plain = SampleText(TForm1::kInputLimit);
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Input()->setPlainText(plain);
  ASSERT_EQ(Input()->TextLength(), TForm1::kInputLimit);

  int turns = 0;
  QTimer turnCounter;
  QObject::connect(&turnCounter, &QTimer::timeout, [&] { turns += form->IsAnalysing() ? 1 : 0; });
  turnCounter.start(0);
  Click("Button1");
  turnCounter.stop();
  EXPECT_GT(turns, 100);  // at least once per percent of the pass
  EXPECT_EQ(LabelText(1), QStringLiteral("всего символов %1").arg(TForm1::kInputLimit));
  ExpectModelResultsShown();  // every entry of the table is in the list
}

TEST_F(FormTest, OneLineOfAMillionCharacters) {
  QString line;
  const QString words[] = {QStringLiteral("кот "), QStringLiteral("word "),
                           QStringLiteral("слово, ")};
  for (int i = 0; line.size() < 1'000'000; ++i) line += words[i % 3];
  line.truncate(1'000'000);
  Input()->setPlainText(line);
  Input()->setFocus();
  Input()->moveCursor(QTextCursor::End);
  Type(QStringLiteral("я"));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 1000001"));
  EXPECT_EQ(StatusLines(), QStringLiteral(" строк 1"));
  Click("Button1");
  EXPECT_EQ(LabelText(1), QStringLiteral("всего символов 1000001"));
  EXPECT_EQ(LabelText(4), QStringLiteral("всего строк 1"));
  ExpectModelResultsShown();
}

TEST_F(FormTest, OneWordOfAMillionLetters) {
  const QString word(1'000'000, u'Ж');
  Input()->setPlainText(word);
  Click("Button1");
  EXPECT_EQ(LabelText(12), QStringLiteral("всего слов с предлогами 1"));
  EXPECT_EQ(LabelText(6), QStringLiteral("всего русских букв 1000000"));
  EXPECT_EQ(ListLines().front(), word.toLower() + QStringLiteral(" - 1"));
  ExpectModelResultsShown();
}

TEST_F(FormTest, OneLineAsLongAsTheInputTakes) {
  QString line;
  const QString words[] = {QStringLiteral("кот "), QStringLiteral("word "),
                           QStringLiteral("слово, ")};
  for (int i = 0; line.size() < TForm1::kInputLimit; ++i) line += words[i % 3];
  line.truncate(TForm1::kInputLimit);
  Paste(line + QStringLiteral("лишнее"));  // the paste guard keeps what fits
  EXPECT_EQ(Input()->WholeText(), line);
  EXPECT_EQ(Input()->toPlainText(), line);
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов %1").arg(TForm1::kInputLimit));
  EXPECT_EQ(StatusLines(), QStringLiteral(" строк 1"));
  Input()->SetCursorPosition(TForm1::kInputLimit / 2);
  Type(QStringLiteral("я"));  // refused: the input is full
  QTest::keyClick(Input(), Qt::Key_Backspace);
  Type(QStringLiteral("я"));
  line[TForm1::kInputLimit / 2 - 1] = u'я';
  EXPECT_EQ(Input()->WholeText(), line);
  Input()->selectAll();
  QTest::keyClick(Input(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), line);
  Click("Button1");
  EXPECT_EQ(LabelText(4), QStringLiteral("всего строк 1"));
  ExpectModelResultsShown();
}

}  // namespace
