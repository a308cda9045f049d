/*
 * Puts text into the form's input by keys, clipboard, drops, an input method and the accessible
 * interface, then checks what the editor holds, selects, scrolls to and reports in the status bar.
 * Positions and lengths count UTF-16 units of the whole text, where a line break is the pair CR
 * LF: "кот\nпёс" set into the editor has 8 units, and its second line starts at 5. Text goes in
 * with any kind of break and is read back by WholeText with CR LF, while a copy reaches the
 * clipboard with LF alone. Mouse, wheel and drop events go to the viewport, keys and input method
 * events to the editor itself.
 */
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

#include "form_fixture.h"

namespace {

// Tries the three ways in with nothing to insert: the key, the slot, and MIME data that carries no
// format at all. The word pasted first has to survive them, so a paste that replaced text with
// nothing would show.
TEST_F(FormTest, PastingAnEmptyClipboardDoesNothing) {
  Paste(QStringLiteral("кот"));
  QApplication::clipboard()->clear();
  QTest::keyClick(Input(), Qt::Key_V, Qt::ControlModifier);
  Input()->paste();
  QMimeData noFormats;
  Input()->insertFromMimeDataForTest(&noFormats);
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("кот"));
}

// Each case counts the free units exactly, and a line break takes two of them or is not taken at
// all.
TEST_F(FormTest, InputStopsAtItsLimit) {
  const qsizetype limit = TForm1::kInputLimit;
  // Lines of 100 units (98 letters and CR LF), then 96 letters: limit - 3 in all.
  QString text = QString(98, u'a').append(u'\n').repeated(limit / 100);
  // With a limit of 9,999,999 the lines above give 99,999 * 100 = 9,999,900 units, and this adds
  // 99 - 3 = 96 letters, which makes 9,999,996. The formula needs a limit whose last two digits
  // are at least 03.
  text.append(QString(limit % 100 - 3, u'a'));
  Input()->setPlainText(text);
  // The rest of the test relies on exactly three free units, so it stops here if the set-up missed
  // them.
  ASSERT_EQ(Input()->TextLength(), limit - 3);
  Input()->moveCursor(QTextCursor::End);
  // "b" takes one unit and the break after it two, which fills the three; "c" and what follows is
  // cut off.
  Paste(QStringLiteral("b\nc\nd"));  // only "b" and one line break fit
  EXPECT_EQ(Input()->TextLength(), limit);
  EXPECT_TRUE(Input()->WholeText().endsWith(QStringLiteral("ab\r\n")));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов %1").arg(limit));
  // Neither the letter nor the break gets in, as the length is already at the limit.
  Type(QStringLiteral("x\n"));
  EXPECT_EQ(Input()->TextLength(), limit);
  QTest::keyClick(Input(), Qt::Key_Backspace);  // removes the line break: two units free
  // Two units are free, so "x" and "y" go in and "z" is refused.
  Type(QStringLiteral("xyz"));
  EXPECT_EQ(Input()->TextLength(), limit);
  EXPECT_TRUE(Input()->WholeText().endsWith(QStringLiteral("abxy")));
  Input()->selectAll();
  Type(QStringLiteral("q"));  // replacing the selection makes room
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("q"));
}

// CR LF, a lone LF and a lone CR each count as one break. Four letters and three breaks of two
// units make 10 characters on 4 lines.
TEST_F(FormTest, PastedLineBreaksOfEveryKindBecomeCrLf) {
  Paste(QStringLiteral("a\r\nb\nc\rd"));
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("a\r\nb\r\nc\r\nd"));
  EXPECT_EQ(StatusLines(), QStringLiteral(" строк 4"));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 10"));
}

// A vertical maximum of 0 shows that the line is not wrapped, since wrapped rows of 100,000
// letters would need scrolling.
TEST_F(FormTest, LongLineStaysOneLineAndScrollsSideways) {
  Paste(QString(100'000, u'ж'));
  EXPECT_EQ(StatusLines(), QStringLiteral(" строк 1"));
  EXPECT_EQ(Input()->verticalScrollBar()->maximum(), 0);
  EXPECT_GT(Input()->horizontalScrollBar()->maximum(), 100'000);
  EXPECT_GT(Input()->horizontalScrollBar()->value(), 0);  // the caret at the end is in view
}

// Units that other editors take for line breaks or drop stay themselves, so
// that every figure is the one the command line gives for the same text.
TEST_F(FormTest, EveryCodeUnitStaysItself) {
  // The two surrogates added below stand apart with "кот" between them, so they never form a pair.
  // Only the CR LF near the end may count as a line break, hence the two lines expected.
  QString text = QStringLiteral("a\u2029b\u2028c\uFDD0d\uFDD1e\uFFFF\u0085\u000B\u000C\u00A0 ");
  text += QChar(0xD800);
  text += QStringLiteral("кот");
  text += QChar(0xDC00);
  text += QChar(0);
  text += QStringLiteral("\r\nдом.");
  // The text goes in as MIME data handed straight to the editor, so the system clipboard cannot
  // alter a unit on the way in.
  QMimeData data;
  data.setText(text);
  Input()->insertFromMimeDataForTest(&data);
  EXPECT_EQ(Input()->WholeText(), text);
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов %1").arg(text.size()));
  EXPECT_EQ(StatusLines(), QStringLiteral(" строк 2"));
  Input()->selectAll();
  QTest::keyClick(Input(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  Click("Button1");
  ExpectModelResultsShown();
}

TEST_F(FormTest, SelectTextRangeSelectsAndShowsIt) {
  QString text;
  for (int i = 0; i < 2000; ++i) text += QStringLiteral("строка %1\n").arg(i);
  Input()->setPlainText(text);
  const QString whole = Input()->WholeText();
  // The numbers run from 0 to 1999, so this caption occurs once; its length is 6 letters, a space
  // and 4 digits, the 11 passed below.
  const qsizetype start = whole.indexOf(QStringLiteral("строка 1500"));
  Input()->SelectTextRange(start, 11);
  EXPECT_EQ(Input()->SelectedText(), QStringLiteral("строка 1500"));
  // Selecting is not enough: the line lies far below the first screen, so the view must have
  // scrolled to it.
  EXPECT_TRUE(Input()->viewport()->rect().contains(Input()->CharacterRect(start).center()));
  // A range that ends inside a line break takes it whole.
  Input()->SelectTextRange(start - 3, 2);
  EXPECT_EQ(Input()->SelectedText(), QStringLiteral("9\r\n"));
}

// The clicks are a sequence: the third one selects the line only because it follows the double
// click at the same point within the double-click interval.
TEST_F(FormTest, MouseSelectsByDragWordAndLine) {
  Input()->setPlainText(QStringLiteral("первое слово\nвторая строка текста"));
  QWidget* view = Input()->viewport();
  const QRect second =
      Input()->CharacterRect(Input()->WholeText().indexOf(QStringLiteral("строка")) + 2);
  QTest::mouseDClick(view, Qt::LeftButton, {}, second.center());
  EXPECT_EQ(Input()->SelectedText(), QStringLiteral("строка"));
  QTest::mouseClick(view, Qt::LeftButton, {}, second.center());  // the third click
  EXPECT_EQ(Input()->SelectedText(), QStringLiteral("вторая строка текста"));

  const QRect first = Input()->CharacterRect(0);
  // Without this pause the press below could count as one more click of the series above and
  // select by word or line instead of starting a plain drag.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  // The left edge of the first letter, at half its height, puts the anchor at position 0.
  QTest::mousePress(view, Qt::LeftButton, {}, first.topLeft() + QPoint(0, first.height() / 2));
  // The move is built by hand so that it carries the left button as held, which is what makes it a
  // drag.
  QMouseEvent drag(QEvent::MouseMove, QPointF(second.center()),
                   view->mapToGlobal(QPointF(second.center())), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &drag);
  QTest::mouseRelease(view, Qt::LeftButton, {}, second.center());
  EXPECT_TRUE(Input()->SelectedText().startsWith(QStringLiteral("первое слово\r\nвт")));
  // Extends from the anchor the drag left at 0, so the selection starts there whichever side of
  // the first letter the caret lands on.
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, first.center());  // shift-click
  EXPECT_EQ(Input()->SelectionStart(), 0);
}

TEST_F(FormTest, WheelAndPageKeysScrollTheView) {
  QString text;
  for (int i = 0; i < 500; ++i) text += QStringLiteral("строка %1\n").arg(i);
  Input()->setPlainText(text);
  QScrollBar* vertical = Input()->verticalScrollBar();
  // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user; the pixel
  // delta is left empty.
  QWheelEvent wheel(QPointF(20, 20), Input()->viewport()->mapToGlobal(QPointF(20, 20)), {},
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Input()->viewport(), &wheel);
  EXPECT_GT(vertical->value(), 0);
  Input()->setFocus();
  // The wheel moved the view and not necessarily the caret, so the caret is set explicitly before
  // the keys are tried.
  Input()->SetCursorPosition(0);
  QTest::keyClick(Input(), Qt::Key_PageDown);
  EXPECT_GT(Input()->CaretPosition(), 0);
  QTest::keyClick(Input(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(vertical->value(), vertical->maximum());
  QTest::keyClick(Input(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(vertical->value(), 0);
}

// Composing and committing are separate events: the preedit "т" must stay out of the text, and the
// committed "ё" takes its place instead of following it.
TEST_F(FormTest, InputMethodCommitsAndShowsItsPreedit) {
  Input()->setFocus();
  Type(QStringLiteral("ко"));
  QInputMethodEvent composing(QStringLiteral("т"), {});
  QApplication::sendEvent(Input(), &composing);
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("ко"));  // a preedit is not text yet
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("ё"));
  QApplication::sendEvent(Input(), &commit);
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("коё"));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 3"));
  QWidget* const editor = Input();  // asked as the input method asks the focused widget
  EXPECT_EQ(editor->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("коё"));
  EXPECT_EQ(editor->inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
  EXPECT_TRUE(editor->inputMethodQuery(Qt::ImCursorRectangle).toRectF().isValid());
}

// The standard entries come in Qt's own words, which Qt's Russian catalogue
// translates (the tests load it as the program does).
TEST_F(FormTest, ContextMenuSpeaksQtsOwnWords) {
  Input()->setPlainText(QStringLiteral("кот"));
  Input()->selectAll();
  // The caller owns the menu, so the pointer deletes it at the end of the test.
  const std::unique_ptr<QMenu> menu(Input()->CreateStandardContextMenu(nullptr));
  QStringList captions;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    captions << action->text();
    // The captions are compared whole below, so a shortcut has to be set on the action and not
    // written into its text.
    EXPECT_FALSE(action->shortcut().isEmpty()) << action->text().toStdString();
  }
  EXPECT_EQ(captions, (QStringList{"&Отменить действие", "&Повторить действие", "&Вырезать",
                                   "&Копировать", "В&ставить", "Удалить", "Выделить всё"}));
}

// The menu runs its own event loop while it is open, so the timer must be set before the event is
// sent; its handler notes the position and closes the menu, which lets the sending return.
// Position 7 is before "с": three letters, CR LF, then "пё".
TEST_F(FormTest, KeyboardMenuOpensAtTheCaret) {
  Input()->setPlainText(QStringLiteral("кот\nпёс"));
  Input()->SetCursorPosition(7);
  QPoint openedAt;
  QTimer::singleShot(0, [&] {
    if (QWidget* menu = QApplication::activePopupWidget()) {
      openedAt = menu->pos();
      menu->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                          Input()->mapToGlobal(QPoint(0, 0)));
  QApplication::sendEvent(Input(), &event);
  const QRect caret = Input()->CharacterRect(7);
  EXPECT_LE((openedAt - Input()->viewport()->mapToGlobal(caret.center())).manhattanLength(),
            2 * caret.height());
}

TEST_F(FormTest, EditorsAreReadAndEditedThroughTheAccessibleText) {
  EXPECT_EQ(Input()->accessibleName(), QStringLiteral("Текст для анализа"));
  EXPECT_EQ(List()->accessibleName(), QStringLiteral("Частотность слов"));
  Input()->setPlainText(QStringLiteral("кот\nпёс"));
  // The anchor is 5, the start of the second line, and the caret 7, so "пё" is selected.
  Input()->SetSelection(5, 7);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Input());
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::EditableText);
  QAccessibleTextInterface* text = face->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 8);
  EXPECT_EQ(text->text(0, 3), QStringLiteral("кот"));
  EXPECT_EQ(text->cursorPosition(), 7);
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 7);
  EXPECT_EQ(text->textAtOffset(6, QAccessible::LineBoundary, &start, &end), QStringLiteral("пёс"));
  EXPECT_EQ(start, 5);
  // A line's text includes its break, so the first line is five units long and the last, which has
  // none, only three.
  EXPECT_EQ(text->textAtOffset(1, QAccessible::LineBoundary, &start, &end),
            QStringLiteral("кот\r\n"));
  QAccessibleEditableTextInterface* editable = face->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  editable->insertText(3, QStringLiteral("ы"));
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("коты\r\nпёс"));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 9"));
}

TEST_F(FormTest, DroppedTextGoesWhereItIsDropped) {
  Input()->setPlainText(QStringLiteral("кот пёс"));
  QMimeData mime;
  mime.setText(QStringLiteral("и "));
  // The left edge of "п", just below its top, so the text is inserted before that letter and not
  // after it.
  const QPoint at = Input()->CharacterRect(4).topLeft() + QPoint(0, 2);
  // Qt sends a drag's enter event before its drop, and the editor must accept it for a real drag
  // to end in a drop there.
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Input()->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Input()->viewport(), &drop);
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("кот и пёс"));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 9"));
}

}  // namespace
