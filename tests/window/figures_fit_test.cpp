// Under a real X server, with the fonts the set-up installs: every fixed text
// of the window is shown whole, the figure labels with seven-digit figures
// above all. The offscreen platform measures text differently, so these run
// under Xvfb only.
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include "form_fixture.h"

namespace {

constexpr int kRightColumnX = 208;
constexpr int kLabelsPerColumn = 7;

// One million lines of ten code units (the last without its line break), so
// that every figure has seven digits: "и", a space, a distinct word of one
// Latin and two other letters, a comma, a digit and a full stop.
QString TextWithSevenDigitFigures() {
  constexpr int kLines = 1'000'000;
  constexpr int kOtherLetters = 336;  // U+0100 .. U+024F: letters, neither folded nor Latin
  QString text;
  text.reserve(kLines * 9);
  for (int i = 0; i < kLines; ++i) {
    if (i > 0) text += u'\n';  // the editor counts it as CR LF
    text += QStringLiteral("и ");
    text += QChar(u'a' + i % 26);
    text += QChar(0x0100 + (i / 26) % kOtherLetters);
    text += QChar(0x0100 + (i / 26 / kOtherLetters) % kOtherLetters);
    text += QStringLiteral(",0.");
  }
  return text;
}

void SaveScreenshot(QWidget* window, const QString& name) {
  const QString folder = qEnvironmentVariable("GLOSSOMAT_ARTEFACTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  EXPECT_TRUE(window->grab().save(folder + u'/' + name));
}

// The advance of a widget's own text in its own font.
int TextWidth(const QWidget* widget, const QString& text) {
  return QFontMetrics(widget->font()).horizontalAdvance(text);
}

TEST_F(FormTest, FigureLabelsShowSevenDigitFiguresWhole) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  Input()->setPlainText(TextWithSevenDigitFigures());
  Click("Button1");
  auto* group = Child<QGroupBox>("GroupBox1");
  const QRegularExpression sevenDigits(QStringLiteral(" \\d{7}$"));
  for (int number = 1; number <= 14; ++number) {
    SCOPED_TRACE(number);
    const auto* label = Child<QLabel>(QStringLiteral("Label%1").arg(number).toLatin1().constData());
    ASSERT_TRUE(sevenDigits.match(label->text()).hasMatch()) << label->text().toStdString();
    const int width = TextWidth(label, label->text());
    EXPECT_GE(label->width(), width) << "the label is narrower than its text";
    const int textEnd = label->x() + width;
    if (number <= kLabelsPerColumn) {
      EXPECT_LT(textEnd, kRightColumnX) << "runs into the right column";
    } else {
      EXPECT_LT(textEnd, group->width() - 1) << "runs past the group's frame";
    }
  }
  SaveScreenshot(form.get(), QStringLiteral("figures-seven-digits.png"));
}

TEST_F(FormTest, CaptionsStatusPanelsAndMessageFit) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  for (const char* name : {"Button1", "Button2", "Button3"}) {
    const auto* button = Child<QPushButton>(name);
    EXPECT_LE(button->sizeHint().width(), button->width()) << name;
  }
  for (const char* name : {"GroupBox1", "GroupBox2"}) {
    const auto* group = Child<QGroupBox>(name);
    EXPECT_LT(TextWidth(group, group->title()) + 16, group->width()) << name;
  }
  // The panels with the largest input's figures.
  const auto* chars = Child<QLabel>("StatusPanel1");
  EXPECT_LE(TextWidth(chars, QStringLiteral(" символов 9999999")), chars->width());
  const auto* lines = Child<QLabel>("StatusPanel2");
  EXPECT_LE(TextWidth(lines, QStringLiteral(" строк 9999999")), lines->width());

  // The empty-input message: its whole text lies within its label.
  bool checked = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    const QRect needed = QFontMetrics(text->font())
                             .boundingRect(text->contentsRect(), Qt::TextWordWrap, text->text());
    EXPECT_TRUE(text->contentsRect().contains(needed));
    SaveScreenshot(box, QStringLiteral("empty-input-message.png"));
    checked = true;
    box->button(QMessageBox::Ok)->click();
  });
  Click("Button1");
  EXPECT_TRUE(checked);
}

}  // namespace
