// Drives the real main window the way a user would, for the window tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "corpus_text.h"
#include "glossomat/editor/t_rich_edit.h"
#include "glossomat/engine/engine.h"
#include "glossomat/files/input_file_opener.h"
#include "glossomat/mainform/t_form1.h"
#include "glossomat/mainform/t_gauge.h"
#include "literal_model.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

// Sample text of the given length, as the editor's whole text would read it.
inline QString SampleText(std::size_t length) {
  const std::u16string text = glossomat::testing::SampleTextOfLength(length);
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// A text big enough for the analysis to hand events to the window many times.
inline QString BigText() {
  return SampleText(2'000'000);
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  template <typename T = QWidget>
  T* Child(const char* name) const {
    T* child = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QString LabelText(int number) const {
    return Child<QLabel>(QStringLiteral("Label%1").arg(number).toLatin1().constData())->text();
  }
  TRichEdit* Input() const { return Child<TRichEdit>("RichEdit1"); }
  TRichEdit* List() const { return Child<TRichEdit>("RichEdit2"); }
  QString StatusChars() const { return Child<QLabel>("StatusPanel1")->text(); }
  QString StatusLines() const { return Child<QLabel>("StatusPanel2")->text(); }

  // Makes the window the active one again, as a user's click on it does:
  // the window's keys answer only in the active window.
  void ActivateForm() const {
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void Click(const char* buttonName) const {
    QTest::mouseClick(Child<QPushButton>(buttonName), Qt::LeftButton);
  }
  // Puts text on the clipboard and pastes it with Ctrl+V, as a user would.
  void Paste(const QString& text) const {
    QApplication::clipboard()->setText(text);
    Input()->setFocus();
    QTest::keyClick(Input(), Qt::Key_V, Qt::ControlModifier);
  }
  // Types any text, Cyrillic included, key by key.
  void Type(const QString& text) const {
    for (const QChar c : text) {
      if (c == u'\n') {
        QTest::keyClick(Input(), Qt::Key_Return);
      } else {
        QTest::sendKeyEvent(QTest::Click, Input(), Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }
  QStringList ListLines() const { return List()->toPlainText().split(u'\n'); }

  // Opens the file as the path the program was started with is opened, and
  // lets events run until the opening has ended (its message answered):
  // whether the file's text is now the input's.
  bool OpenFileAndWait(const QString& path) const {
    form->OpenFile(path);
    return form->FileOpener()->WaitForEnd();
  }

  // Opens the editor's context menu with a right click and picks the entry
  // with the caption, if it is enabled. Returns whether it was there and enabled.
  static bool ChooseFromContextMenu(TRichEdit* editor, const QString& caption) {
    bool chosen = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* action : menu->actions()) {
        if (action->text() != caption || !action->isEnabled()) continue;
        menu->setActiveAction(action);
        chosen = true;
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
      menu->close();
    });
    const QPoint where = editor->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, where,
                            editor->viewport()->mapToGlobal(where));
    QApplication::sendEvent(editor->viewport(), &event);
    return chosen;
  }

  // What `act` brings up as a modal message box, closed with its OK button;
  // an empty text if none came up.
  struct ShownMessage {
    QString name;
    QString text;
    bool underWaitCursor = false;  // a busy cursor would hide that the box wants an answer
  };
  static ShownMessage MessageShownBy(const std::function<void()>& act) {
    ShownMessage shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      shown = {box->objectName(), box->text(), QApplication::overrideCursor() != nullptr};
      box->button(QMessageBox::Ok)->click();
    });
    watch.start(0);
    act();
    return shown;
  }

  // The labels and list after an analysis read what the literal model of the
  // analysis (tests/support) gives for the input's whole text, worked out
  // apart from the engine the form calls, for texts of any size the input
  // takes (ten million characters in a second or two).
  void ExpectModelResultsShown() const {
    const QString text = Input()->WholeText();
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
    const glossomat::testing::ModelResult model = glossomat::testing::RunLiteralModel(view);
    // Every CR LF ends a line, and a final one begins none.
    const auto breaks = static_cast<std::int32_t>(text.count(QStringLiteral("\r\n")));
    const std::int32_t lines =
        text.isEmpty() ? 0 : (text.endsWith(QStringLiteral("\r\n")) ? breaks : breaks + 1);
    for (std::size_t i = 0; i < glossomat::kFigureFields.size(); ++i) {
      const glossomat::FigureField& field = glossomat::kFigureFields[i];
      const std::int32_t figure = glossomat::FigureValue(field, model.stats, lines);
      EXPECT_EQ(LabelText(static_cast<int>(i) + 1),
                QString::fromStdU16String(std::u16string(field.prefix)) + QString::number(figure));
    }
    QStringList expected;
    for (const std::u16string& line : model.orderedLines)
      expected.append(QString::fromStdU16String(line));
    expected.append(QString());  // every line ends with a line break
    EXPECT_EQ(List()->WholeText().split(QStringLiteral("\r\n")), expected);
  }

  std::unique_ptr<TForm1> form;
};
