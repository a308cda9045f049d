// The window's keys (Ctrl+Enter, Shift+F10 and the Menu key), the focused
// button's frame, and Qt's own texts in Russian.
#include <QCoreApplication>
#include <QRegularExpression>

#include "form_fixture.h"
#include "glossomat/files/readable_file_dialog.h"
#include "glossomat/mainform/qt_translation.h"

namespace {

// `focus` is the object name of the widget that receives the key; both Enter keys, main and
// keypad, have to work.
struct CtrlEnterCase {
  const char* focus;
  Qt::Key key;
};

TEST_F(FormTest, CtrlEnterStartsTheAnalysisWhereverTheFocusIs) {
  const CtrlEnterCase cases[] = {
      {"RichEdit1", Qt::Key_Return}, {"RichEdit1", Qt::Key_Enter}, {"RichEdit2", Qt::Key_Return},
      {"Button2", Qt::Key_Return},   {"Button3", Qt::Key_Enter},
  };
  for (const CtrlEnterCase& c : cases) {
    SCOPED_TRACE(c.focus);
    // Text and list are set afresh for each row, so a filled list can come only from this row's
    // key press and not from the one before.
    Input()->setPlainText(QStringLiteral("Мама мыла раму."));
    List()->clear();
    QWidget* focus = Child(c.focus);
    focus->setFocus();
    QTest::keyClick(focus, c.key, Qt::ControlModifier);
    EXPECT_EQ(Input()->WholeText(), QStringLiteral("Мама мыла раму."));  // no line break typed
    EXPECT_EQ(List()->toPlainText(), QStringLiteral("мама - 1\nмыла - 1\nраму - 1\n"));
    // Spaces and the full stop count too: three words of 4 letters, 2 spaces and 1 stop make 15.
    EXPECT_EQ(LabelText(1), QStringLiteral("всего символов 15"));
    // The shortcut must leave the focus where it was, so that the user can go on typing or
    // pressing the same button.
    EXPECT_EQ(QApplication::focusWidget(), focus);
  }
}

TEST_F(FormTest, CtrlEnterOnAnEmptyInputIsRefusedAsTheButtonIs) {
  const ShownMessage shown =
      MessageShownBy([&] { QTest::keyClick(Input(), Qt::Key_Return, Qt::ControlModifier); });
  EXPECT_EQ(shown.text, QStringLiteral("Поле для ввода текста пустое, пожалуйста вставьте текст."));
}

// The analysis has to handle events while it runs, or the timer could not fire before the first
// keyClick returns. The callback uses that moment to press both shortcuts in the middle of the
// run.
TEST_F(FormTest, KeysDuringAnAnalysisAreRefusedAsTheButtonsAre) {
  Input()->setPlainText(BigText());
  int saveAsked = 0;
  // Stands in for the save dialog and counts how often Ctrl+S gets as far as asking for a file.
  form->SetSaveFileChooser([&](QWidget*) {
    ++saveAsked;
    return TableFileChoice{};
  });
  bool pressed = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // Ticks that come before the analysis has begun are passed over, and once the keys have been
    // pressed later ticks do nothing.
    if (pressed || !form->IsAnalysing()) return;
    // Set before the clicks, so that a tick arriving while they are handled cannot press the keys
    // a second time.
    pressed = true;
    QTest::keyClick(form.get(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
  });
  timer.start(0);
  QTest::keyClick(Input(), Qt::Key_Return, Qt::ControlModifier);
  timer.stop();
  // Without this check the test would also pass if the analysis ended before any tick saw it
  // running.
  EXPECT_TRUE(pressed);
  EXPECT_EQ(saveAsked, 0);
  ExpectModelResultsShown();  // one run, the list not filled twice
  // Afterwards the keys work again.
  QTest::keyClick(Input(), Qt::Key_S, Qt::ControlModifier);
  // Also shows that Ctrl+S does reach the chooser, so the zero above came from the running
  // analysis and not from a dead shortcut.
  EXPECT_EQ(saveAsked, 1);
}

// Opens a context menu with `open` and returns its entries' texts (and where
// it opened), closing it.
struct OpenedMenu {
  QStringList entries;
  QPoint at;
};
// A context menu may hold `open` in its own event loop until it closes, so the reading and closing
// are queued beforehand and run from inside that loop. If no menu is up when the timer fires,
// `entries` stays empty, which callers take as "nothing opened".
OpenedMenu MenuOpenedBy(const std::function<void()>& open) {
  OpenedMenu opened;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    opened.at = menu->pos();
    for (const QAction* action : menu->actions())
      if (!action->isSeparator()) opened.entries.append(action->text());
    menu->close();
  });
  open();
  return opened;
}

// Each editor is recognised by an entry that only its own menu is expected to have, so a menu
// opened for the wrong editor fails as well.
TEST_F(FormTest, ShiftF10AndTheMenuKeyOpenTheFocusedEditorsMenuAtItsCaret) {
  Input()->setPlainText(QStringLiteral("первая строка\nвторая строка"));
  Click("Button1");
  const struct {
    const char* editor;
    QKeyCombination key;
    QString ownEntry;
  } cases[] = {
      {"RichEdit1", Qt::SHIFT | Qt::Key_F10, QStringLiteral("Открыть файл…")},
      {"RichEdit1", QKeyCombination(Qt::Key_Menu), QStringLiteral("Открыть файл…")},
      {"RichEdit2", Qt::SHIFT | Qt::Key_F10, QStringLiteral("Сохранить список…")},
      {"RichEdit2", QKeyCombination(Qt::Key_Menu), QStringLiteral("Сохранить список…")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.editor);
    auto* editor = Child<TRichEdit>(c.editor);
    ActivateForm();  // keys go to the active window only
    editor->setFocus();
    // With the caret at the end of the text, a menu placed at the editor's corner or middle would
    // be too far away to pass.
    editor->SetCursorPosition(editor->TextLength());
    const OpenedMenu menu =
        MenuOpenedBy([&] { QTest::keyClick(editor, c.key.key(), c.key.keyboardModifiers()); });
    ASSERT_FALSE(menu.entries.isEmpty()) << "no menu opened";
    EXPECT_TRUE(menu.entries.contains(c.ownEntry)) << menu.entries.join(u'|').toStdString();
    // At the caret: the end of the second line, not the editor's middle.
    const QRect caret =
        static_cast<QWidget*>(editor)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The caret rectangle is in the editor's coordinates while a popup's position is in screen
    // coordinates, so one has to be mapped before they are compared.
    const QPoint caretOnScreen = editor->mapToGlobal(caret.bottomLeft());
    // The distance is |dx| + |dy|: one pixel off in both directions still passes, two and one does
    // not.
    EXPECT_LE((menu.at - caretOnScreen).manhattanLength(), 2)
        << menu.at.x() << "," << menu.at.y() << " caret " << caretOnScreen.x() << ","
        << caretOnScreen.y();
  }
  // A focused button has no menu: nothing opens.
  Child("Button1")->setFocus();
  const OpenedMenu none =
      MenuOpenedBy([&] { QTest::keyClick(Child("Button1"), Qt::Key_F10, Qt::ShiftModifier); });
  EXPECT_TRUE(none.entries.isEmpty());
}

TEST_F(FormTest, QtsOwnEntriesAreRussian) {
  Input()->setPlainText(QStringLiteral("текст"));
  const OpenedMenu menu = MenuOpenedBy([&] {
    Input()->setFocus();
    QTest::keyClick(Input(), Qt::Key_F10, Qt::ShiftModifier);
  });
  // Stops a missing or shortened menu from passing, since the loop below would have little or
  // nothing to check.
  ASSERT_GE(menu.entries.size(), 7);
  // ё and Ё lie outside the ranges а-я and А-Я in Unicode and have to be named. One Cyrillic
  // letter is enough, so the exact wording of Qt's translation is left open.
  const QRegularExpression cyrillic(QStringLiteral("[а-яА-ЯёЁ]"));
  for (const QString& entry : menu.entries)
    EXPECT_TRUE(cyrillic.match(entry).hasMatch()) << entry.toStdString();
}

// QCoreApplication::translate gives back the English source when no catalogue has the text, so a
// result without Cyrillic means a missing entry. The sources must match Qt's own letter for
// letter, with `&`, `%1` and line breaks, or the lookup finds nothing.
TEST(QtTexts, RussianCatalogueIsInstalled) {
  ASSERT_TRUE(InstallRussianQtTexts(*QCoreApplication::instance()));
  const struct {
    const char* context;
    const char* english;
  } texts[] = {
      {"QWidgetTextControl", "&Undo"},
      {"QWidgetTextControl", "Select All"},
      {"QFileDialog", "File &name:"},
      {"QFileDialog", "Files of type:"},
      {"QFileDialog", "%1 already exists.\nDo you want to replace it?"},
      {"QPlatformTheme", "Cancel"},
      {"QPlatformTheme", "&Yes"},
  };
  const QRegularExpression cyrillic(QStringLiteral("[а-яА-ЯёЁ]"));
  for (const auto& text : texts) {
    const QString translated = QCoreApplication::translate(text.context, text.english);
    EXPECT_TRUE(cyrillic.match(translated).hasMatch())
        << text.context << ": " << text.english << " -> " << translated.toStdString();
  }
  // A default-constructed QLocale follows the application's default, so this covers what is
  // formatted by locale, not only the translated texts.
  EXPECT_EQ(QLocale().language(), QLocale::Russian);
}

// The button as drawn, without the mouse over it.
QImage Drawn(QPushButton* button) {
  // grab() paints the widget into a pixmap, so this also works on a platform without a screen.
  return button->grab().toImage();
}

// Compares pictures instead of looking for a certain frame, so the style may change freely as long
// as focus can be seen. The focus is given once with a mouse reason and once by a real Tab press,
// because styles may draw the two differently.
TEST_F(FormTest, FocusedButtonShowsAFrameHoweverItGotTheFocus) {
  auto* button = Child<QPushButton>("Button2");
  Input()->setFocus();
  const QImage unfocused = Drawn(button);
  button->setFocus(Qt::MouseFocusReason);
  EXPECT_NE(Drawn(button), unfocused) << "focused by the mouse";
  Input()->setFocus();
  // Equality shows that the frame goes away again and that drawing is repeatable, so the
  // differences found here come from the focus.
  EXPECT_EQ(Drawn(button), unfocused);
  Child("Button1")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Child("Button1"), Qt::Key_Tab);
  // Ties the test to the tab order: Button2 has to follow Button1, or the next picture would be of
  // a button without focus.
  ASSERT_EQ(QApplication::focusWidget(), button);
  EXPECT_NE(Drawn(button), unfocused) << "focused with Tab";
}

// Units change at powers of 1024: 1023 is still written in bytes, 1024 is 1,0 КБ and 1536 / 1024
// gives 1,5 КБ. Whole bytes follow the noun rule, so 1023 ends in 3 and takes «байта», while 12
// and 111 take «байт».
TEST(RussianFileSize, WordsAndUnits) {
  const struct {
    qint64 bytes;
    const char16_t* text;
  } cases[] = {
      {0, u"0 байт"},
      {1, u"1 байт"},
      {2, u"2 байта"},
      {4, u"4 байта"},
      {5, u"5 байт"},
      {12, u"12 байт"},
      {22, u"22 байта"},
      {111, u"111 байт"},
      {1023, u"1\u00A0023 байта"},
      {1024, u"1,0 КБ"},
      {1536, u"1,5 КБ"},
      {13'841'203, u"13,2 МБ"},
      {3'221'225'472, u"3,0 ГБ"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RussianFileSize(c.bytes), QString::fromUtf16(c.text)) << c.bytes;
}

}  // namespace
