#include <QMimeData>
#include <QScrollBar>

#include "form_fixture.h"

namespace {

QString ClipboardText() {
  return QApplication::clipboard()->mimeData()->text();
}

TEST_F(FormTest, GeneralFiguresCopyAsTwoLines) {
  Click("Button2");
  EXPECT_EQ(ClipboardText(), QStringLiteral("всего символов \nсимволов без пробелов \n"));

  Paste(QStringLiteral("Мама мыла раму."));
  Click("Button1");
  Click("Button2");
  Click("Button2");
  EXPECT_EQ(ClipboardText(), QStringLiteral("всего символов 15\nсимволов без пробелов 13\n"));
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(mime->hasHtml());
  EXPECT_TRUE(mime->html().contains(QStringLiteral("символов без пробелов 13")));
}

TEST_F(FormTest, FrequencyListCopiesAsEditedAndLeavesNothingSelected) {
  QString text;
  for (int i = 0; i < 300; ++i) text += QStringLiteral("слово%1 ").arg(i % 3 == 0 ? 0 : i);
  Paste(text.replace(u'0', u'а').replace(u'1', u'б'));
  Click("Button1");
  List()->moveCursor(QTextCursor::End);
  List()->insertPlainText(QStringLiteral("правка\n"));  // the user's own edit is copied too
  Click("Button3");
  const QString copied = ClipboardText();
  EXPECT_EQ(copied, List()->toPlainText());
  EXPECT_TRUE(copied.endsWith(QStringLiteral("правка\n")));
  EXPECT_TRUE(copied.startsWith(QStringLiteral("слово")));
  EXPECT_FALSE(List()->HasSelection());
  EXPECT_EQ(List()->CaretPosition(), 0);
  EXPECT_EQ(List()->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());
}

TEST_F(FormTest, ThreeEntryListCopiesThreeLines) {
  Paste(QStringLiteral("Мама мыла раму."));
  Click("Button1");
  Click("Button3");
  EXPECT_EQ(ClipboardText(), QStringLiteral("мама - 1\nмыла - 1\nраму - 1\n"));
}

}  // namespace
