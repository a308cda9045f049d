/*
 * Checks the main window from outside: its texts and flags at the start, where its controls sit,
 * the Tab order, the status figures and the click on the banner. Each test gets a new window from
 * the fixture, already shown when the test body begins. Controls are found by object name, so
 * renaming one in the form breaks the tests that look it up. Input goes in as simulated keys and
 * clicks, and the results are read back from the labels and editors.
 */
#include <QGroupBox>
#include <QStatusBar>
#include <QUrl>

#include "form_fixture.h"

namespace {

// Entry i belongs to Label i + 1, so the order matters. The comparison is exact, trailing spaces
// included: "всего слов с предлогами" has none.
const char* const kStartCaptions[] = {
    "всего символов ",
    "всего пробелов ",
    "символов без пробелов ",
    "всего строк ",
    "всего букв ",
    "всего русских букв ",
    "всего латинских букв ",
    "всего цифр ",
    "всего запятых ",
    "всего точек ",
    "остальных символов ",
    "всего слов с предлогами",
    "всего разных слов ",
    "всего предлогов и местоимений ",
};

TEST_F(FormTest, StartsEmptyWithCaptionsAndZeroStatus) {
  EXPECT_EQ(form->windowTitle(), QStringLiteral(" Glossomat v 1.00"));
  EXPECT_EQ(form->size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
  // Equal limits keep the user from resizing the window, which the fixed placements below rely on.
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  EXPECT_TRUE(Input()->toPlainText().isEmpty());
  EXPECT_TRUE(List()->toPlainText().isEmpty());
  for (int i = 0; i < 14; ++i) EXPECT_EQ(LabelText(i + 1), QString::fromUtf8(kStartCaptions[i]));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 0"));
  EXPECT_EQ(StatusLines(), QStringLiteral(" строк 0"));
  EXPECT_FALSE(Child("Panel3")->isVisible());
  EXPECT_FALSE(Child("RichEdit3")->isVisible());
  EXPECT_EQ(Child<QPushButton>("Button1")->text(), QStringLiteral("начать анализ текста"));
  EXPECT_EQ(Child<QPushButton>("Button2")->text(), QStringLiteral("общее в буфер"));
  EXPECT_EQ(Child<QPushButton>("Button3")->text(), QStringLiteral("частотность в буфер"));
  EXPECT_EQ(Child<QGroupBox>("GroupBox1")->title(), QStringLiteral(" Общее "));
  EXPECT_EQ(Child<QGroupBox>("GroupBox2")->title(), QStringLiteral(" Частотность слов "));
  EXPECT_EQ(Input()->MaxLength(), 9'999'999);
  const auto flags = form->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  // The masked value is zero only if both buttons are absent.
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

struct Placement {
  const char* name;
  QRect geometry;  // in the parent's coordinates
};

// The bands follow one another without gaps: 92 + 148 = 240, where Panel1 starts, and 240 + 203 =
// 443, where StatusBar1 does. Panel3 has the same rectangle as RichEdit1.
const Placement kPlacements[] = {
    {"Panel2", {0, 0, 658, 92}},       {"Image1", {0, -9, 662, 111}},
    {"RichEdit3", {655, 64, 185, 89}}, {"RichEdit1", {0, 92, 658, 148}},
    {"Panel3", {0, 92, 658, 148}},     {"Gauge1", {10, 8, 639, 100}},
    {"Panel1", {0, 240, 658, 203}},    {"GroupBox1", {10, 6, 399, 163}},
    {"GroupBox2", {415, 6, 234, 163}}, {"RichEdit2", {12, 18, 209, 135}},
    {"Button1", {10, 175, 212, 25}},   {"Button2", {228, 175, 206, 25}},
    {"Button3", {440, 175, 209, 25}},  {"StatusBar1", {0, 443, 658, 19}},
};

TEST_F(FormTest, ControlsSitWhereTheLayoutPutsThem) {
  for (const Placement& placement : kPlacements) {
    EXPECT_EQ(Child(placement.name)->geometry(), placement.geometry) << placement.name;
  }
  for (int i = 0; i < 14; ++i) {
    // Two columns of seven, 19 pixels a row: Label9 has i = 8, so x is 208 and y is 22 + 19 * 1 =
    // 41.
    const QPoint expected(i < 7 ? 16 : 208, 22 + 19 * (i % 7));
    EXPECT_EQ(Child(QStringLiteral("Label%1").arg(i + 1).toLatin1().constData())->pos(), expected);
  }
  EXPECT_EQ(Child("StatusPanel1")->width(), 150);
}

TEST_F(FormTest, TabCyclesThroughEditorsAndButtons) {
  // Without an active window focusWidget() is null, and the first key would have no target.
  QApplication::setActiveWindow(form.get());
  Input()->setFocus();
  const char* const order[] = {"Button1", "Button2", "Button3", "RichEdit2", "RichEdit1"};
  for (const char* name : order) {
    // The key goes to whatever holds the focus now, so each step starts from the one before; the
    // last returns to RichEdit1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Child(name)) << name;
  }
}

TEST_F(FormTest, StatusBarFollowsTypingAndPasting) {
  Type(QStringLiteral("ab"));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 2"));
  EXPECT_EQ(StatusLines(), QStringLiteral(" строк 1"));
  Type(QStringLiteral("\n"));
  // The break counts as CR LF, 2 + 2 = 4, and a final break begins no new line.
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 4"));
  EXPECT_EQ(StatusLines(), QStringLiteral(" строк 1"));
  Input()->clear();
  Paste(QStringLiteral("ab\ncd"));
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("ab\r\ncd"));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 6"));
  EXPECT_EQ(StatusLines(), QStringLiteral(" строк 2"));
  QTest::keyClick(Input(), Qt::Key_Backspace);
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 5"));
}

TEST_F(FormTest, BannerClickOpensTheHomePage) {
  QList<QUrl> opened;
  // Stands in for the real opener, so the test records the address and starts no browser.
  form->SetUrlOpener([&](const QUrl& url) {
    opened.append(url);
    return true;
  });
  QTest::mouseClick(Child("Image1"), Qt::LeftButton, {}, QPoint(300, 50));
  // Stops the test here if nothing was opened, as front() needs a non-empty list.
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.front(), QUrl(QStringLiteral(GLOSSOMAT_HOME_PAGE)));
  EXPECT_EQ(Child("Image1")->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
