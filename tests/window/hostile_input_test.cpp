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
  ExpectModelResultsShown();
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
  ExpectModelResultsShown();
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
  ExpectModelResultsShown();
}

}  // namespace

// Files read into the input: through the file opener with a source that
// hands its text over slowly, and with the real reader on files and devices
// that would otherwise keep the window from answering.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDropEvent>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "glossomat/files/input_file_opener.h"
#include "glossomat/files/native_file_name.h"

namespace {

namespace textfile = glossomat::textfile;

const QString kOldText = QStringLiteral("старый текст");

// What a slow source saw of the window's side.
struct SourceLog {
  std::atomic<bool> stopSeen{false};
  std::atomic<bool> ended{false};
};

// A source that takes ten steps of 30 ms, reporting each, and then gives
// `text` or fails with `problem`; a stop ends it at the next step.
InputFileOpener::FileReader SlowSource(const std::u16string& text, textfile::ReadProblem problem,
                                       const std::shared_ptr<SourceLog>& log) {
  return [=](const std::filesystem::path&, qint64, const textfile::ReadControl& control) {
    textfile::FileText result;
    for (int step = 1; step <= 10; ++step) {
      if (control.stop != nullptr && control.stop->Requested()) {
        log->stopSeen = true;
        result.problem.kind = textfile::ReadProblem::Kind::kCancelled;
        log->ended = true;
        return result;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      control.progress(static_cast<std::uint64_t>(step) * 100, 1000);
    }
    result.problem = problem;
    if (!problem) {
      result.text = text;
      result.length = static_cast<std::int64_t>(text.size());
      result.encoding = textfile::Encoding::kUtf8;
    }
    log->ended = true;
    return result;
  };
}

// Ends the test program when `act` has not returned within a minute, so
// that a wait that never ends fails the test instead of holding it up.
void EndsWithinAMinute(const std::function<void()>& act) {
  std::mutex mutex;
  std::condition_variable returned;
  bool done = false;
  const std::jthread watchdog([&] {
    std::unique_lock lock(mutex);
    if (returned.wait_for(lock, std::chrono::minutes(1), [&] { return done; })) return;
    std::fputs("a wait on a FIFO did not end\n", stderr);
    std::_Exit(EXIT_FAILURE);
  });
  act();
  const std::lock_guard lock(mutex);
  done = true;
  returned.notify_one();
}

class ReadingTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    opener = form->findChild<InputFileOpener*>();
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(dir.isValid());
  }

  InputFileOpener* opener = nullptr;
  QTemporaryDir dir;
};

TEST_F(ReadingTest, SlowSourcesLeaveTheWindowAnswering) {
  enum class During { kNothing, kEscape, kClose };
  textfile::ReadProblem damaged;
  damaged.kind = textfile::ReadProblem::Kind::kDecoding;
  damaged.decoding = {textfile::DecodeError::Kind::kInvalidUtf8, 0, 0x89};
  const struct {
    const char* name;
    During during;
    textfile::ReadProblem problem;
    bool opened;
    QString message;
  } cases[] = {
      {"a slow read that succeeds", During::kNothing, {}, true, {}},
      {"Esc stops it", During::kEscape, {}, false, {}},
      {"closing the window stops it", During::kClose, {}, false, {}},
      {"a slow read that fails", During::kNothing, damaged, false,
       QStringLiteral("это не текст: байт 0x89 в позиции 0 не может начинать символ UTF-8")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Input()->setPlainText(kOldText);
    Input()->setFocus();
    auto log = std::make_shared<SourceLog>();
    opener->SetFileReader(SlowSource(u"новый текст", c.problem, log));

    // While the source works: the window's timers fire, the gauge follows
    // the reading over the input, the buttons wait, the input is unchanged.
    int turns = 0;
    int gaugeSeen = 0;
    bool acted = false;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
      ++turns;
      if (!opener->IsReading()) return;
      EXPECT_TRUE(Child("Panel3")->isVisible());
      EXPECT_FALSE(Child<QPushButton>("Button1")->isEnabled());
      EXPECT_EQ(Input()->WholeText(), kOldText);
      gaugeSeen = std::max(gaugeSeen, Child<TGauge>("Gauge1")->Progress());
      if (gaugeSeen < 30 || acted) return;
      acted = true;
      if (c.during == During::kEscape) QTest::keyClick(Input(), Qt::Key_Escape);
      if (c.during == During::kClose) form->close();
    });
    turn.start(5);
    bool opened = false;
    const ShownMessage shown =
        MessageShownBy([&] { opened = OpenFileAndWait(dir.filePath(QStringLiteral("slow.txt"))); });
    turn.stop();

    EXPECT_EQ(opened, c.opened);
    EXPECT_GT(turns, 3);  // the window went on answering while the source worked
    EXPECT_GE(gaugeSeen, 30);
    EXPECT_FALSE(opener->IsReading());
    EXPECT_FALSE(Child("Panel3")->isVisible());
    EXPECT_EQ(Input()->WholeText(), c.opened ? QStringLiteral("новый текст") : kOldText);
    EXPECT_EQ(log->stopSeen.load() || !log->ended.load(), c.during != During::kNothing);
    EXPECT_EQ(form->isVisible(), c.during != During::kClose);
    if (c.message.isEmpty()) {
      EXPECT_EQ(shown.text, QString());
    } else {
      EXPECT_TRUE(shown.text.contains(c.message)) << shown.text.toStdString();
    }
    EXPECT_TRUE(Child<QPushButton>("Button1")->isEnabled());
  }
}

// The real reader on a FIFO that nobody writes to: the reading waits on it
// while the window answers, and Esc, closing the window or the window going
// away end the wait at once. Meanwhile the global pool, where the window's
// other work runs, is not held up, even with one thread.
TEST_F(ReadingTest, AFifoWithNoWriterIsLeftAtOnce) {
  enum class End { kEscape, kClose, kWindowGone };
  const struct {
    const char* name;
    End end;
  } cases[] = {
      {"Esc", End::kEscape},
      {"closing the window", End::kClose},
      {"the window going away", End::kWindowGone},  // last: it takes the form
  };
  const QString fifo = dir.filePath(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Input()->setPlainText(kOldText);
    QSignalSpy ended(opener, &InputFileOpener::OpeningEnded);
    ASSERT_TRUE(form->OpenFile(fifo));
    QTest::qWait(50);  // the window's events go on; the reading waits on the FIFO
    EXPECT_TRUE(opener->IsReading());
    EXPECT_TRUE(Child("Panel3")->isVisible());

    QThreadPool* const global = QThreadPool::globalInstance();
    const int threads = global->maxThreadCount();
    global->setMaxThreadCount(1);
    QSemaphore ran;
    global->start([&ran] { ran.release(); });
    EXPECT_TRUE(ran.tryAcquire(1, 30'000)) << "the global pool waited for the reading";
    global->setMaxThreadCount(threads);

    EndsWithinAMinute([&] {
      switch (c.end) {
        case End::kEscape:
          QTest::keyClick(Input(), Qt::Key_Escape);
          break;
        case End::kClose:
          form->close();
          break;
        case End::kWindowGone:
          form.reset();  // waits for the reading's thread
          return;
      }
      ASSERT_TRUE(!ended.isEmpty() || ended.wait(30'000));
    });
    if (!form) break;
    ASSERT_EQ(ended.count(), 1);
    EXPECT_FALSE(ended.front().front().toBool());
    EXPECT_FALSE(opener->IsReading());
    EXPECT_FALSE(Child("Panel3")->isVisible());
    EXPECT_EQ(Input()->WholeText(), kOldText);
    EXPECT_EQ(form->isVisible(), c.end != End::kClose);
  }
}

// The real reader on what used to freeze the window or give a wrong answer.
TEST_F(ReadingTest, HostileFilesAreRefusedOrOpened) {
  const QString tooLong = QStringLiteral(
      "файл слишком длинный: поле для ввода вмещает не больше 9\u00A0999\u00A0999 "
      "символов");
  const auto sparse = [&](const char* name, std::uint64_t bytes) {
    QString path = dir.filePath(QString::fromLatin1(name));
    std::ofstream(path.toStdString()) << "text";
    std::filesystem::resize_file(path.toStdString(), bytes);  // takes no room on the disk
    return path;
  };
  // A name that is not UTF-8: the byte 0xFF, as the file system holds it.
  const QByteArray rawName = QFile::encodeName(dir.path()) + "/\xFF\xFE name.txt";
  {
    const int fd = ::open(rawName.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "кот", 6), 6);
    ::close(fd);
  }
  const struct {
    const char* name;
    QString path;
    QString text;     // the input's text after opening; empty if refused
    QString message;  // what the refusal says
  } cases[] = {
      {"a device that never ends", QStringLiteral("/dev/zero"), {}, tooLong},
      {"a 3 GB file", sparse("huge.txt", std::uint64_t{3} << 30), {}, tooLong},
      {"a name that is not UTF-8", FileNameFromNative(rawName), QStringLiteral("кот"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Input()->setPlainText(kOldText);
    int progressSignals = 0;
    const QMetaObject::Connection counting =
        QObject::connect(opener, &InputFileOpener::ReadingProgress, [&] { ++progressSignals; });
    const ShownMessage shown = MessageShownBy([&] { OpenFileAndWait(c.path); });
    QObject::disconnect(counting);
    if (c.message.isEmpty()) {
      EXPECT_EQ(shown.text, QString());
      EXPECT_EQ(Input()->WholeText(), c.text);
    } else {
      EXPECT_TRUE(shown.text.contains(c.message)) << shown.text.toStdString();
      EXPECT_EQ(Input()->WholeText(), kOldText);
    }
    if (c.path.endsWith(QStringLiteral("huge.txt"))) {
      EXPECT_EQ(progressSignals, 0);  // refused before a byte was read
    }
  }
  // Dropped as a file manager gives it: the URL holds the byte as %FF.
  Input()->setPlainText(kOldText);
  QMimeData mime;
  mime.setUrls({QUrl::fromEncoded("file://" + QFile::encodeName(dir.path()).toPercentEncoding("/") +
                                  "/%FF%FE%20name.txt")});
  QWidget* viewport = Input()->viewport();
  const QPointF at = viewport->rect().center();
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  const ShownMessage dropped = MessageShownBy([&] {
    QApplication::processEvents();  // the file opens once the drop is over
    opener->WaitForEnd();
  });
  EXPECT_EQ(dropped.text, QString());
  EXPECT_EQ(Input()->WholeText(), QStringLiteral("кот"));
}

TEST(NativeFileName, BytesThatAreNotUtf8SurviveTheRoundTrip) {
  for (const QByteArray& bytes :
       {QByteArray("plain.txt"), QByteArray("кот.txt"), QByteArray("\xFF\xFE.txt"),
        QByteArray("a\xD0(b"), QByteArray("\xED\xA0\x80"), QByteArray("\xC3")}) {
    const QString name = FileNameFromNative(bytes);
    EXPECT_EQ(NativeFileName(name), bytes);
    EXPECT_FALSE(DisplayedFileName(name).contains(QChar(0xDCFF)));
  }
  EXPECT_EQ(FileNameFromNative("кот.txt"), QStringLiteral("кот.txt"));
  EXPECT_EQ(DisplayedFileName(FileNameFromNative("\xFF.txt")), QStringLiteral("\uFFFD.txt"));
}

}  // namespace
