#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include "form_fixture.h"

namespace {

const QStringList kMamaLabels = {
    QStringLiteral("всего символов 15"),
    QStringLiteral("всего пробелов 2"),
    QStringLiteral("символов без пробелов 13"),
    QStringLiteral("всего строк 1"),
    QStringLiteral("всего букв 12"),
    QStringLiteral("всего русских букв 12"),
    QStringLiteral("всего латинских букв 0"),
    QStringLiteral("всего цифр 0"),
    QStringLiteral("всего запятых 0"),
    QStringLiteral("всего точек 1"),
    QStringLiteral("остальных символов 0"),
    QStringLiteral("всего слов с предлогами 3"),
    QStringLiteral("всего разных слов 3"),
    QStringLiteral("всего предлогов и местоимений 0"),
};

TEST_F(FormTest, AnalysesTypedTextIntoLabelsAndList) {
  Type(QStringLiteral("Мама мыла раму."));
  Click("Button1");
  for (int i = 0; i < 14; ++i) EXPECT_EQ(LabelText(i + 1), kMamaLabels[i]);
  EXPECT_EQ(List()->toPlainText(), QStringLiteral("мама - 1\nмыла - 1\nраму - 1\n"));
  EXPECT_FALSE(Child("Panel3")->isVisible());
  for (const char* name : {"Button1", "Button2", "Button3"}) EXPECT_TRUE(Child(name)->isEnabled());
  EXPECT_EQ(Child<TGauge>("Gauge1")->Progress(), 50);  // ordering three entries ends at 2 of 4
}

TEST_F(FormTest, SecondRunReplacesTheListAndKeepsFigures) {
  Paste(QStringLiteral("кот кот кот дом\nи в 12"));
  Click("Button1");
  const QString list = List()->toPlainText();
  const QString words = LabelText(12);
  Click("Button1");
  EXPECT_EQ(List()->toPlainText(), list);
  EXPECT_EQ(list, QStringLiteral("кот - 3\nдом - 1\n"));
  EXPECT_EQ(LabelText(12), words);
  EXPECT_EQ(LabelText(14), QStringLiteral("всего предлогов и местоимений 2"));
  EXPECT_EQ(LabelText(4), QStringLiteral("всего строк 2"));
}

// The most frequent words are what the user looks for: the filled list is
// shown from its first line, the caret at its start, on the first run and
// after a scrolled-down list is filled again.
TEST_F(FormTest, FilledListShowsItsTop) {
  QString text;
  for (int i = 0; i < 300; ++i)
    text += QStringLiteral("слово%1 ").arg(QChar(u'а' + i % 32)).repeated(1 + i % 7);
  Paste(text);
  for (int run = 0; run < 2; ++run) {
    Click("Button1");
    ASSERT_GT(List()->LineCount(), 20);
    EXPECT_EQ(List()->verticalScrollBar()->value(), 0) << "run " << run;
    EXPECT_EQ(List()->CaretPosition(), 0) << "run " << run;
    List()->SetCursorPosition(List()->TextLength());  // the user reads the end
  }
}

TEST_F(FormTest, KeepsNoBreakSpacesAndLineSeparatorsAsTyped) {
  Paste(QStringLiteral("дом\u00A0кот\u2028x"));
  Click("Button1");
  EXPECT_EQ(LabelText(1), QStringLiteral("всего символов 9"));
  EXPECT_EQ(LabelText(5), QStringLiteral("всего букв 7"));
  EXPECT_EQ(LabelText(11), QStringLiteral("остальных символов 2"));
  EXPECT_EQ(LabelText(12), QStringLiteral("всего слов с предлогами 3"));
}

TEST_F(FormTest, EmptyInputIsRefusedWithAMessage) {
  Paste(QStringLiteral("a b"));
  Click("Button1");
  Input()->clear();
  QString title, message;
  int icon = -1, buttons = -1;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    message = box->text();
    icon = box->icon();
    buttons = static_cast<int>(box->standardButtons());
    box->button(QMessageBox::Ok)->click();
  });
  Click("Button1");
  EXPECT_EQ(title, QStringLiteral("Glossomat"));
  EXPECT_EQ(message, QStringLiteral("Поле для ввода текста пустое, пожалуйста вставьте текст."));
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(buttons, static_cast<int>(QMessageBox::Ok));
  EXPECT_TRUE(List()->toPlainText().isEmpty());                 // the list is cleared all the same
  EXPECT_EQ(LabelText(1), QStringLiteral("всего символов 3"));  // figures stay
}

TEST_F(FormTest, WindowAnswersDuringAnalysisAndFiguresDescribeTheAnalysedText) {
  Input()->setPlainText(BigText());
  const qsizetype length = Input()->TextLength();
  int turnsWhileRunning = 0;
  bool buttonsLocked = true, gaugeShown = true, edited = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!form->IsAnalysing()) return;
    ++turnsWhileRunning;
    buttonsLocked = buttonsLocked && !Child("Button1")->isEnabled() &&
                    !Child("Button2")->isEnabled() && !Child("Button3")->isEnabled();
    gaugeShown = gaugeShown && Child("Panel3")->isVisible();
    if (!edited && Child<TGauge>("Gauge1")->Progress() > 0) {  // the pass has begun
      edited = true;
      Input()->moveCursor(QTextCursor::End);
      Input()->insertPlainText(QStringLiteral("дописано"));  // edited while the pass runs
      QTest::mouseClick(Child<QPushButton>("Button1"), Qt::LeftButton);  // refused: disabled
    }
  });
  timer.start(0);
  Click("Button1");
  timer.stop();
  EXPECT_GT(turnsWhileRunning, 1);
  EXPECT_TRUE(edited);
  EXPECT_TRUE(buttonsLocked);
  EXPECT_TRUE(gaugeShown);
  EXPECT_EQ(LabelText(1), QStringLiteral("всего символов %1").arg(length));
  EXPECT_EQ(Child<TGauge>("Gauge1")->Progress(), 100);
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов %1").arg(length + 8));
  EXPECT_FALSE(List()->toPlainText().contains(QStringLiteral("дописано")));
}

TEST_F(FormTest, ClosingDuringAnalysisFinishesItThenCloses) {
  Input()->setPlainText(BigText());
  QTimer::singleShot(0, form.get(), [&] {
    form->close();
    form->close();  // asked again while waiting: still one close
  });
  Click("Button1");
  EXPECT_FALSE(form->isVisible());
  EXPECT_GT(ListLines().size(), 1000);
  EXPECT_TRUE(ListLines().back().isEmpty());  // every line ends with a line break
}

}  // namespace
