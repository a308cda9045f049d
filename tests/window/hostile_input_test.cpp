// Input no text of a user should hold, and keys and calls that arrive while
// an analysis runs.
#include <QMimeData>
#include <QTimer>

#include "form_fixture.h"

namespace {

TEST_F(FormTest, ControlCodesAndLoneSurrogatesAreAnalysedLikeAnyText) {
  // NUL, C1 controls, lone surrogates of both kinds, a noncharacter, a
  // byte-order mark and a pair, inside and between words.
  QString text = QStringLiteral("кот");
  text += QChar(0x0000);
  text += QStringLiteral("дом ");
  for (char16_t c = 0x80; c <= 0x9F; ++c) text += QChar(c);
  text += QStringLiteral(" a");
  text += QChar(0xD800);
  text += QStringLiteral("b ");
  text += QChar(0xDC00);
  text += QStringLiteral("x");
  text += QChar(0xFFFF);
  text += QChar(0xFEFF);
  text += QStringLiteral("\U0001F600 кот.");
  QMimeData data;
  data.setText(text);
  Input()->insertFromMimeDataForTest(&data);
  ASSERT_GT(Input()->TextLength(), 40);
  Click("Button1");
  ExpectEngineResultsShown();
  EXPECT_TRUE(ListLines().contains(QStringLiteral("кот - 2")));
}

TEST_F(FormTest, AHundredThousandDistinctWordsAllReachTheList) {
  constexpr int kWords = 100'000;
  QString text;
  for (int i = 0; i < kWords; ++i) {
    QString word;
    for (int n = i, letters = 0; letters < 4; ++letters, n /= 26) word += QChar(u'a' + n % 26);
    text += word + u' ';
  }
  QMimeData data;
  data.setText(text);
  Input()->insertFromMimeDataForTest(&data);
  Click("Button1");
  EXPECT_EQ(LabelText(13), QStringLiteral("всего разных слов %1").arg(kWords));
  EXPECT_EQ(List()->LineCount(), kWords);
  ExpectEngineResultsShown();
}

TEST_F(FormTest, KeysAndCallsDuringAnAnalysisStartNoSecondOne) {
  Input()->setPlainText(BigText());
  auto* button = Child<QPushButton>("Button1");
  button->setFocus();
  int turns = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!form->IsAnalysing()) return;
    ++turns;
    // Enter, Space and Alt-letter shortcuts at the focused widget and at the
    // buttons, a click, and the handler called straight, as a queued signal would.
    QWidget* focused = QApplication::focusWidget();
    for (QWidget* target : {focused, static_cast<QWidget*>(button), Child("Button2")}) {
      if (target == nullptr) continue;
      for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QTest::keyClick(target, static_cast<Qt::Key>(key));
      }
      QTest::keyClick(target, Qt::Key_N, Qt::AltModifier);
    }
    QTest::mouseClick(button, Qt::LeftButton);
    form->Button1Click();
  });
  timer.start(0);
  QTest::keyClick(button, Qt::Key_Space);  // starts the analysis from the keyboard
  timer.stop();
  EXPECT_GT(turns, 1);
  EXPECT_FALSE(form->IsAnalysing());
  // A second run inside the first would have left its lines in the list twice.
  ExpectEngineResultsShown();
}

}  // namespace
