// Opening files into the input: a table of files, each opened the four ways
// the window offers (a drop on the input, Ctrl+O, the input's context menu,
// the path the program was started with), through a file chooser that
// answers without a dialog.
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <utility>

#include "form_fixture.h"
#include "glossomat/files/input_file_opener.h"

namespace {

const QString kOldText = QStringLiteral("старый текст\nвторая строка");
// The same text as the editor holds it, with CR LF; tests set the form above and compare WholeText
// with this one.
const QString kOldWholeText = QStringLiteral("старый текст\r\nвторая строка");
const QString kSentence = QStringLiteral("Мама мыла раму, а кот ел кашу.");

// Writes the byte-order mark and then each unit as two bytes in the order asked for. "к" is
// U+043A, so it becomes 04 3A in big-endian order and 3A 04 in little-endian. A caller that needs
// the text without the mark cuts off the first two bytes.
QByteArray Utf16WithMark(const QString& text, bool bigEndian) {
  QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
  for (const QChar c : text) {
    const char high = static_cast<char>(c.unicode() >> 8);
    const char low = static_cast<char>(c.unicode() & 0xFF);
    bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
  }
  return bytes;
}

QByteArray PngBytes() {
  QFile png(QStringLiteral(":/glossomat/icon_16.png"));  // the program's own icon
  // If the resource does not open, the result is empty; its case then fails, because an empty file
  // opens without the refusal expected there.
  return png.open(QIODevice::ReadOnly) ? png.readAll() : QByteArray();
}

// An empty message marks a file that must open. The text cannot tell this, since the empty file
// opens and has an empty text too.
struct FileCase {
  const char* name;
  QByteArray bytes;
  QString text;     // the input's whole text after opening; empty if refused
  QString message;  // what the refusal's message says besides the file name
};

// Built once, on the first call. Byte positions in the messages count from 0: "Мама мыла" is eight
// letters of two bytes and a space, so the byte after it is at 17. In the sequence broken off, "("
// cannot continue the character that 0xD0 begins. The file with an odd byte gives its length, 5,
// because it contains a zero byte. The last case is 3,333,334 * 3 = 10,000,002 characters once its
// breaks count as two, just over 9,999,999, though the file itself is only 6,666,668 bytes.
const QList<FileCase>& FileCases() {
  static const QList<FileCase> cases = {
      {"one windows-1251 sentence",
       "\xCC\xE0\xEC\xE0 \xEC\xFB\xEB\xE0 \xF0\xE0\xEC\xF3, \xE0 \xEA\xEE\xF2 \xE5\xEB "
       "\xEA\xE0\xF8\xF3.\n",
       kSentence + QStringLiteral("\r\n"),
       {}},
      {"koi8-r",
       "\xED\xC1\xCD\xC1 \xCD\xD9\xCC\xC1 \xD2\xC1\xCD\xD5, \xC1 \xCB\xCF\xD4 \xC5\xCC "
       "\xCB\xC1\xDB\xD5.\r\n\xED\xC1\xCD\xC1 \xCD\xD9\xCC\xC1 \xD2\xC1\xCD\xD5.",
       kSentence + QStringLiteral("\r\nМама мыла раму."),
       {}},
      {"ibm866",
       "\x8C\xA0\xAC\xA0 \xAC\xEB\xAB\xA0 \xE0\xA0\xAC\xE3, \xA0 \xAA\xAE\xE2 \xA5\xAB "
       "\xAA\xA0\xE8\xE3.",
       kSentence,
       {}},
      {"windows-1252",
       "Caf\xE9 na\xEFve, d\xE9j\xE0 vu.\r",
       QStringLiteral("Café naïve, déjà vu.\r\n"),
       {}},
      {"utf-16le",
       Utf16WithMark(QStringLiteral("кот\ncat\u2028x"), false),
       QStringLiteral("кот\r\ncat\u2028x"),
       {}},
      {"utf-16be",
       Utf16WithMark(QStringLiteral("кот\rcat"), true),
       QStringLiteral("кот\r\ncat"),
       {}},
      {"one line past the piece size",
       QStringLiteral("слово ").repeated(5'000).toUtf8(),
       QStringLiteral("слово ").repeated(5'000),
       {}},
      {"empty", "", QString(), {}},
      {"utf-16le without a byte-order mark",
       Utf16WithMark(QStringLiteral("привет мир\n"), false).mid(2),
       QStringLiteral("привет мир\r\n"),
       {}},
      {"png",
       PngBytes(),
       {},
       QStringLiteral("это не текст: байт 0x89 в позиции 0 не может начинать символ UTF-8.")},
      {"damaged utf-8",
       QStringLiteral("Мама мыла").toUtf8().append('\xFF').append(" раму"),
       {},
       QStringLiteral("байт 0xFF в позиции 17 не может начинать символ UTF-8")},
      {"a sequence broken off",
       QStringLiteral("Мама мыла").toUtf8().append("\xD0(").append(" раму"),
       {},
       QStringLiteral("символ UTF-8 с байта 0xD0 в позиции 17 записан неверно")},
      {"cut off inside a character",
       QStringLiteral("Мама мыла").toUtf8().append('\xD0'),
       {},
       QStringLiteral("файл обрывается посреди символа UTF-8, начатого байтом 0xD0 в позиции 17.")},
      {"utf-16 with an odd byte",
       QByteArray("\xFF\xFE"
                  "a\0b",
                  5),
       {},
       QStringLiteral("в тексте UTF-16 нечётное число байтов.")},
      // 3,333,334 lines of "a" and LF: 6.7 MB, but every LF counts as CR LF.
      {"past the limit",
       QByteArray("a\n").repeated(3'333'334),
       {},
       QStringLiteral("файл слишком длинный: поле для ввода вмещает не больше 9\u00A0999\u00A0999 "
                      "символов.")},
  };
  return cases;
}

// The middle two ask the chooser for the path; the drop and the start argument bring the path with
// them.
enum class Way { kDrop, kCtrlO, kContextMenu, kStartArgument };

const char* NameOf(Way way) {
  switch (way) {
    case Way::kDrop:
      return "drop";
    case Way::kCtrlO:
      return "Ctrl+O";
    case Way::kContextMenu:
      return "context menu";
    case Way::kStartArgument:
      return "start argument";
  }
  // Reached only by a value outside the enumeration, but the function must return something on
  // that path too.
  return "";
}

// Adds to the form a temporary directory for the files and a chooser that answers with chosen_. An
// empty chosen_ stands for a cancelled dialog.
class OpenFileTest : public FormTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since the chooser is installed on the form below.
    FormTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    // The chooser reads chosen_ when it is called, not now, so a test may set a new path before
    // each opening. It also counts its calls, which shows whether a way went through the dialog.
    form->SetOpenFileChooser([this](QWidget* parent) {
      ++dialogs_;
      EXPECT_EQ(parent, form.get());
      return chosen_;
    });
  }

  // Writing under a name used before replaces the old content. The file is closed when it goes out
  // of scope, so all the bytes are there before the path is used. The extension is in Cyrillic, so
  // paths beyond ASCII are tried in passing.
  QString WriteFile(const char* name, const QByteArray& bytes) {
    QString path = dir_.filePath(QString::fromUtf8(name) + QStringLiteral(".файл"));
    QFile file(path);
    // An EXPECT, because a fatal assertion can only be used in a function that returns nothing.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Drops the MIME data on the input as a drag from another program would.
  void Drop(const QMimeData& mime) const {
    QWidget* viewport = Input()->viewport();
    const QPointF at = viewport->rect().center();
    // The enter event comes before the drop, as in a real drag, and both carry the same MIME data.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QApplication::processEvents();  // the file opens once the drop is over
  }

  // Sets the chooser's answer, starts the opening in the way asked for and returns only after the
  // opener has finished, so the caller can check the input at once.
  void Open(Way way, const QString& path) {
    chosen_ = path;
    switch (way) {
      case Way::kDrop: {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        // The input must take the file's content and not this address, although both arrive in one
        // drop.
        mime.setText(QUrl::fromLocalFile(path).toString());  // as file managers add it
        Drop(mime);
        break;
      }
      case Way::kCtrlO:
        // A window's shortcuts work while it is the active window.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(Input(), Qt::Key_O, Qt::ControlModifier);
        break;
      case Way::kContextMenu:
        EXPECT_TRUE(ChooseFromContextMenu(Input(), QStringLiteral("Открыть файл…")));
        break;
      case Way::kStartArgument:
        // Calls the form directly with the path; no process is started for this way.
        form->OpenFile(path);
        break;
    }
    form->FileOpener()->WaitForEnd();
  }

  // Removes the directory and its files when the test's fixture goes. GoogleTest makes a new
  // fixture for each test, so the dialog count below starts from 0 every time.
  QTemporaryDir dir_;
  QString chosen_;
  int dialogs_ = 0;
};

// Every file goes through every way, so that text, message and undo are the same however the file
// came in.
TEST_F(OpenFileTest, TableOfFilesEachWay) {
  for (const FileCase& file : FileCases()) {
    const QString path = WriteFile(file.name, file.bytes);
    for (const Way way : {Way::kDrop, Way::kCtrlO, Way::kContextMenu, Way::kStartArgument}) {
      SCOPED_TRACE(std::string(file.name) + ", " + NameOf(way));
      // The old text is set anew before each opening; it is what an undo must restore and what a
      // refusal must leave alone.
      Input()->setPlainText(kOldText);
      const int dialogsBefore = dialogs_;
      const ShownMessage shown = MessageShownBy([&] { Open(way, path); });
      // Whether the file opened or was refused, no wait cursor may be left over.
      EXPECT_EQ(QApplication::overrideCursor(), nullptr);
      const bool throughDialog = way == Way::kCtrlO || way == Way::kContextMenu;
      EXPECT_EQ(dialogs_ - dialogsBefore, throughDialog ? 1 : 0);
      if (file.message.isEmpty()) {
        EXPECT_EQ(shown.text, QString());
        EXPECT_EQ(Input()->WholeText(), file.text);
        EXPECT_EQ(StatusChars(), QStringLiteral(" символов %1").arg(file.text.size()));
        EXPECT_EQ(Input()->CaretPosition(), 0);  // shown from its start
        // This also shows that the file's text went in as a single change, however many pieces it
        // was read in.
        Input()->undo();                         // one step back to the old text
        EXPECT_EQ(Input()->WholeText(), kOldWholeText);
      } else {
        EXPECT_EQ(shown.name, QStringLiteral("OpenFileMessage"));
        // The message waits for the user, so the wait cursor has to be gone before it appears, not
        // only after it is closed.
        EXPECT_FALSE(shown.underWaitCursor);
        EXPECT_TRUE(shown.text.contains(QStringLiteral("«%1.файл»").arg(file.name)))
            << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(file.message)) << shown.text.toStdString();
        EXPECT_EQ(Input()->WholeText(), kOldWholeText);
      }
    }
  }
}

// The line is 30,000 characters and 55,000 bytes in UTF-8. Any break added where pieces of it are
// joined would change the text and the count.
TEST_F(OpenFileTest, ALongLineReadsAsOneLine) {
  const QString line = QStringLiteral("слово ").repeated(5'000);
  OpenFileAndWait(WriteFile("long line", line.toUtf8()));
  EXPECT_EQ(Input()->WholeText(), line);
  EXPECT_EQ(Input()->LineCount(), 1);
}

TEST_F(OpenFileTest, MissingFileAndCancelledDialogLeaveTheInput) {
  Input()->setPlainText(kOldText);
  const ShownMessage missing =
      MessageShownBy([&] { OpenFileAndWait(dir_.filePath(QStringLiteral("нет такого.txt"))); });
  EXPECT_TRUE(
      missing.text.contains(QStringLiteral("«нет такого.txt» не открыт: нет такого файла.")))
      << missing.text.toStdString();
  // The empty path is the chooser's answer for a cancelled dialog: no message may follow.
  const ShownMessage cancelled = MessageShownBy([&] { Open(Way::kCtrlO, QString()); });
  EXPECT_EQ(cancelled.text, QString());
  // The missing file was opened by its path, so only Ctrl+O has asked the chooser.
  EXPECT_EQ(dialogs_, 1);
  EXPECT_EQ(Input()->WholeText(), kOldWholeText);
}

// The limit applies to the text as the editor will hold it, not to the file's bytes. "abcd", a
// separator of three bytes and "efg" are ten bytes but 8 characters, and fit; "abcd\nefg" is eight
// bytes but 9 characters with CR LF, and is refused.
TEST_F(OpenFileTest, LengthIsCountedAsTheStatusBarCountsIt) {
  Input()->SetMaxLength(8);
  // Four letters, a line break (two) and two letters: 8, as the status bar counts.
  EXPECT_TRUE(OpenFileAndWait(WriteFile("fits", "abcd\nef")));
  EXPECT_EQ(StatusChars(), QStringLiteral(" символов 8"));
  // A paragraph separator is one character like any other: 8 fit.
  EXPECT_TRUE(OpenFileAndWait(WriteFile("eight",
                                        "abcd\xE2\x80\xA9"
                                        "efg")));
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("abcd\u2029efg"));
  const ShownMessage refused =
      MessageShownBy([&] { OpenFileAndWait(WriteFile("nine", "abcd\nefg")); });
  EXPECT_TRUE(refused.text.contains(QStringLiteral("не больше 8 символов")))
      << refused.text.toStdString();
  // The refused file leaves the text of the one opened before it.
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("abcd\u2029efg"));
}

// A file that changes as it is read brings none of its text in: what was
// read is neither the old file nor the new one.
TEST_F(OpenFileTest, AFileThatChangesWhileBeingReadIsRefused) {
  // The opener is taken from the form itself, so the reader replaced below is the one the form's
  // openings use.
  auto* opener = form->findChild<InputFileOpener*>();
  ASSERT_NE(opener, nullptr);
  const QString path = WriteFile("changing", QByteArray(600'000, 'a'));
  const struct {
    const char* what;
    std::function<void()> change;
    QString message;
  } cases[] = {
      {"cut short", [&] { QFile(path).resize(1000); },
       QStringLiteral("«changing.файл» не открыт: файл стал короче, пока его читали.")},
      {"appended to",
       [&] {
         // The file is closed at the end of this function, so the two added bytes are on the disk
         // before the reading goes on.
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::Append));
         file.write(" b");
       },
       QStringLiteral("«changing.файл» не открыт: файл стал длиннее, пока его читали.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the case before: the file was left at 1,000 bytes by the first and grew to 600,002 in
    // the second.
    QFile(path).resize(600'000);
    // Wraps the real reader so that the file changes at a known moment, in the middle of a read,
    // without a second thread or a delay. It refers to this round's case, so it must not be used
    // once the round is over; the next round installs its own.
    opener->SetFileReader([&](const std::filesystem::path& file, qint64 limit,
                              const glossomat::textfile::ReadControl& control) {
      // A copy, so that everything in the control except the progress callback reaches the reader
      // as the opener set it.
      glossomat::textfile::ReadControl changing = control;
      bool changed = false;
      changing.progress = [&](std::uint64_t read, std::uint64_t size) {
        // std::exchange returns the old value and sets the flag, so the change is made at the
        // first report and not repeated at later ones.
        if (!std::exchange(changed, true)) c.change();
        // The opener still gets each report, as it would without the wrapper.
        control.progress(read, size);
      };
      return glossomat::textfile::ReadTextFile(file, glossomat::textfile::Encoding::kAuto, limit,
                                               changing);
    });
    Input()->setPlainText(kOldText);
    const ShownMessage shown = MessageShownBy([&] { OpenFileAndWait(path); });
    EXPECT_TRUE(shown.text.contains(c.message)) << shown.text.toStdString();
    EXPECT_EQ(Input()->WholeText(), kOldWholeText);
  }
}

// A word or two in an 8-bit encoding is read on a guess: a note beside the
// window says so and leaves it free to use; a file read surely has none.
TEST_F(OpenFileTest, AnEncodingGuessedOnAFewLettersIsNoted) {
  // Looks the note up anew on each call and treats a hidden box like a missing one, so a null
  // result means that the user sees no note.
  const auto note = [&]() -> QMessageBox* {
    auto* box = form->findChild<QMessageBox*>(QStringLiteral("EncodingGuessNote"));
    return box != nullptr && box->isVisible() ? box : nullptr;
  };
  // "Я" in KOI8-R is "с" in windows-1251.
  const ShownMessage shown = MessageShownBy([&] { OpenFileAndWait(WriteFile("short", "\xF1")); });
  EXPECT_EQ(shown.text, QString());  // nothing waits for an answer
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("с"));
  // Stops the test here if there is no note, as the next lines dereference it.
  ASSERT_NE(note(), nullptr);
  EXPECT_FALSE(note()->isModal());
  EXPECT_EQ(note()->text(),
            QStringLiteral("Файл «short.файл» прочитан в кодировке windows-1251, но букв в нём так "
                           "мало, что это догадка. Если текст читается неверно, сохраните файл в "
                           "UTF-8 и откройте его снова."));
  // A sentence in KOI8-R has letters enough to be sure of, so it brings no note and the one shown
  // for the earlier file must not stay.
  EXPECT_TRUE(OpenFileAndWait(
      WriteFile("sentence", "\xED\xC1\xCD\xC1 \xCD\xD9\xCC\xC1 \xD2\xC1\xCD\xD5.")));
  EXPECT_EQ(note(), nullptr);
}

// A drop counts as a file only if it names a local one. The second round carries a web address
// along with the text, and there too the text is inserted and no dialog asked for.
TEST_F(OpenFileTest, DroppedTextIsInsertedAsBefore) {
  Input()->setPlainText(QStringLiteral("кот"));
  for (const bool asLink : {false, true}) {
    QMimeData mime;
    mime.setText(QStringLiteral("пёс"));
    if (asLink) mime.setUrls({QUrl(QStringLiteral("https://example.org/пёс"))});
    Input()->moveCursor(QTextCursor::End);
    Drop(mime);
  }
  EXPECT_EQ(dialogs_, 0);
  EXPECT_EQ(Input()->WholeText().count(QStringLiteral("пёс")), 2)
      << Input()->WholeText().toStdString();
}

// The zero timer fires while the analysis lets events through, which is how the key can be pressed
// in the middle of it.
TEST_F(OpenFileTest, NoFileIsOpenedWhileAnAnalysisRuns) {
  const QString path = WriteFile("text", "кот");
  Input()->setPlainText(BigText());
  bool tried = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!form->IsAnalysing() || tried) return;
    // Set before Open, which processes events itself: the timer can fire again inside it and would
    // otherwise start a second attempt.
    tried = true;
    Open(Way::kCtrlO, path);
  });
  timer.start(0);
  Click("Button1");
  timer.stop();
  // Without this check the test would also pass if the analysis ended before the timer had a
  // chance to try.
  EXPECT_TRUE(tried);
  EXPECT_EQ(dialogs_, 0);
  EXPECT_FALSE(Input()->WholeText().startsWith(QStringLiteral("кот")));
}

}  // namespace
