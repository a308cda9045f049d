// The analysis command on the largest input the window accepts: time from
// click to filled list, the longest gap between two turns of the event loop
// during it, and the program's peak memory. Then one line as long as the
// input takes (or as given by --line-length): pasting it, keys at its end,
// middle and start, cursor keys, mouse and scrolling, each timed until the
// window has painted the result, and its analysis beside the same characters
// in many lines. Last, opening the largest input as a file against pasting
// it. Runs under the platform given by QT_QPA_PLATFORM (offscreen when unset),
// so that it can also run under a real X server.
//
// With --text FILE the input is that UTF-8 file, opened as the user opens one
// (a large vocabulary written by bench/write_vocabulary_text.py, say), and
// only the analysis is measured: the benchmark then holds no copy of the
// text, so that the peak memory is the window's own.
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "glossomat/editor/t_rich_edit.h"
#include "glossomat/files/input_file_opener.h"
#include "glossomat/mainform/t_form1.h"
#include "limit_text.h"

namespace {

double MsSince(const QElapsedTimer& clock) {
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The value after `name` on the command line, or null.
const char* OptionValue(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  }
  return nullptr;
}

qsizetype LongLineLength(int argc, char** argv) {
  const char* value = OptionValue(argc, argv, "--line-length");
  return value != nullptr ? std::atoll(value) : TForm1::kInputLimit;
}

// A figure of /proc/self/status in MB, e.g. "VmRSS" or "VmHWM".
double StatusMegabytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QByteArray prefix = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(prefix)) {
      return line.mid(prefix.size()).trimmed().split(' ').front().toDouble() / 1024.0;
    }
  }
  return -1;
}

double CpuMs(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

// Starts a new peak: the kernel sets VmHWM to the present resident size.
void ResetPeakMemory() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

QString LineOfWords(qsizetype length) {
  QString line;
  line.reserve(length + 8);
  const QString words[] = {QStringLiteral("кот "), QStringLiteral("word "),
                           QStringLiteral("слово, ")};
  for (int i = 0; line.size() < length; ++i) line += words[i % 3];
  line.truncate(length);
  return line;
}

// Runs an action and lets the window lay out and paint what it changed.
template <typename Action>
double TimeUntilPainted(Action action) {
  QElapsedTimer clock;
  clock.start();
  action();
  QApplication::processEvents();
  return MsSince(clock);
}

void PlaceCursor(TRichEdit* input, qsizetype position) {
  input->SetCursorPosition(position);
  QApplication::processEvents();
}

void LongLineCases(TForm1& form, TRichEdit* input, qsizetype length) {
  const QString line = LineOfWords(length);
  input->clear();
  QApplication::processEvents();
  input->setFocus();
  QApplication::clipboard()->setText(line);
  std::printf("\none line of %lld characters (ms until painted):\n",
              static_cast<long long>(length));
  std::printf("paste: %.0f\n",
              TimeUntilPainted([&] { QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier); }));
  std::printf("status: %lld characters, %d lines\n", static_cast<long long>(input->TextLength()),
              input->LineCount());

  // Where the cursor goes, as a share of the line; a full input takes a key
  // only after Backspace has made room, so Backspace comes first.
  const struct {
    const char* name;
    double share;
  } places[] = {{"end", 1.0}, {"middle", 0.5}, {"start", 0.0}};
  const struct {
    const char* name;
    Qt::Key key;
  } edits[] = {{"Backspace", Qt::Key_Backspace}, {"key", Qt::Key_A}, {"Delete", Qt::Key_Delete}};
  for (const auto& place : places) {
    for (const auto& edit : edits) {
      const auto lineLength = static_cast<double>(input->TextLength());
      PlaceCursor(input, static_cast<qsizetype>(lineLength * place.share));
      std::printf("%-9s at the %-6s: %.1f\n", edit.name, place.name,
                  TimeUntilPainted([&] { QTest::keyClick(input, edit.key); }));
    }
  }

  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } moves[] = {{"Left", Qt::Key_Left, {}},
               {"Right", Qt::Key_Right, {}},
               {"Up", Qt::Key_Up, {}},
               {"Down", Qt::Key_Down, {}},
               {"Home", Qt::Key_Home, {}},
               {"End", Qt::Key_End, {}},
               {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
               {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
               {"Page Up", Qt::Key_PageUp, {}},
               {"Page Down", Qt::Key_PageDown, {}},
               {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier},
               {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier}};
  for (const auto& move : moves) {
    PlaceCursor(input, length / 2);
    std::printf("%-11s in the middle: %.1f\n", move.name,
                TimeUntilPainted([&] { QTest::keyClick(input, move.key, move.modifiers); }));
  }

  PlaceCursor(input, length / 2);
  QWidget* viewport = input->viewport();
  std::printf("mouse click: %.1f\n", TimeUntilPainted([&] {
                QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 10));
              }));
  std::printf("drag selection: %.1f\n", TimeUntilPainted([&] {
                QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 10));
                QTest::mouseMove(viewport, QPoint(200, 10));
                QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(300, 10));
              }));
  QScrollBar* sideways = input->horizontalScrollBar();
  std::printf("horizontal scroll range: %d\n", sideways->maximum());
  std::printf("scroll sideways by a page: %.1f\n", TimeUntilPainted([&] {
                sideways->triggerAction(QAbstractSlider::SliderPageStepAdd);
              }));
  std::printf("scroll to the middle: %.1f\n",
              TimeUntilPainted([&] { sideways->setValue(sideways->maximum() / 2); }));
  std::printf("undo: %.1f\n", TimeUntilPainted([&] { input->undo(); }));

  auto* analyse = form.findChild<QPushButton*>(QStringLiteral("Button1"));
  std::printf("set as the whole text (setPlainText): %.0f\n",
              TimeUntilPainted([&] { input->setPlainText(line); }));
  std::printf("analysis of the line: %.0f\n",
              TimeUntilPainted([&] { QTest::mouseClick(analyse, Qt::LeftButton); }));
  QString lines = line;
  for (qsizetype at = 60; at < lines.size(); at += 61) lines[at] = u'\n';
  input->setPlainText(lines);
  std::printf("analysis of the same characters in lines of 60: %.0f\n",
              TimeUntilPainted([&] { QTest::mouseClick(analyse, Qt::LeftButton); }));
}

}  // namespace

// The largest input as a UTF-8 file (about 14 MB): opening it, which reads
// and decodes the file as well, against pasting the same text, until the
// window has painted it. Alternated, three times each.
void OpenFileAgainstPaste(TForm1& form, TRichEdit* input, const std::u16string& text) {
  QElapsedTimer clock;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sample.txt"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QByteArray::fromStdString(glossomat::testing::Utf8FromUtf16(text)));
    std::printf("file: %.1f MB\n", static_cast<double>(file.size()) / 1e6);
  }
  const QString crlf(reinterpret_cast<const QChar*>(text.data()),
                     static_cast<qsizetype>(text.size()));
  input->setFocus();
  for (int round = 0; round < 3; ++round) {
    for (const bool open : {true, false}) {
      input->setPlainText(QString());  // also empties the undo history
      QApplication::clipboard()->setText(crlf);
      QApplication::processEvents();
      clock.restart();
      if (open) {
        form.OpenFile(path);
        form.FileOpener()->WaitForEnd();
      } else {
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
      }
      QApplication::processEvents();
      std::printf("%s: %.0f ms (%lld code units)\n", open ? "open file" : "paste    ",
                  static_cast<double>(clock.nsecsElapsed()) / 1e6,
                  static_cast<long long>(input->TextLength()));
    }
  }
}

// Clicks the start button and reports the time until the list is filled,
// the longest gap between two turns of the event loop and the memory.
void TimeAnalysis(TForm1& form) {
  QElapsedTimer clock;
  qint64 lastTurn = 0;
  qint64 longestGap = 0;
  int turns = 0;
  QTimer turnWatch;
  QObject::connect(&turnWatch, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longestGap = std::max(longestGap, now - lastTurn);
    lastTurn = now;
    ++turns;
  });
  turnWatch.start(0);
  auto* list = form.findChild<TRichEdit*>(QStringLiteral("RichEdit2"));
  const double before = StatusMegabytes("VmRSS");
  ResetPeakMemory();
  rusage processBefore{};
  rusage threadBefore{};
  getrusage(RUSAGE_SELF, &processBefore);
  getrusage(RUSAGE_THREAD, &threadBefore);

  clock.start();
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  const qint64 elapsed = clock.nsecsElapsed();
  longestGap = std::max(longestGap, elapsed - lastTurn);
  turnWatch.stop();

  rusage usage{};
  rusage threadUsage{};
  getrusage(RUSAGE_SELF, &usage);
  getrusage(RUSAGE_THREAD, &threadUsage);
  std::printf("click to filled list: %.0f ms (%d list lines)\n", static_cast<double>(elapsed) / 1e6,
              list->LineCount());
  // CPU times, which a loaded machine swells far less than the wall time.
  std::printf(
      "CPU during it: window's thread %.0f ms user + %.0f ms system, all threads %.0f ms + %.0f "
      "ms\n",
      CpuMs(threadUsage.ru_utime) - CpuMs(threadBefore.ru_utime),
      CpuMs(threadUsage.ru_stime) - CpuMs(threadBefore.ru_stime),
      CpuMs(usage.ru_utime) - CpuMs(processBefore.ru_utime),
      CpuMs(usage.ru_stime) - CpuMs(processBefore.ru_stime));
  std::printf("page faults during it: window's thread %ld, all threads %ld\n",
              threadUsage.ru_minflt - threadBefore.ru_minflt,
              usage.ru_minflt - processBefore.ru_minflt);
  std::printf("event-loop turns during it: %d, longest gap: %.1f ms\n", turns,
              static_cast<double>(longestGap) / 1e6);
  std::printf("memory before the click: %.0f MB, peak during the run: %.0f MB, after: %.0f MB\n",
              before, StatusMegabytes("VmHWM"), StatusMegabytes("VmRSS"));
  std::printf("peak memory (max RSS): %.0f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
}

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TForm1 form;
  form.show();
  auto* input = form.findChild<TRichEdit*>(QStringLiteral("RichEdit1"));

  if (const char* path = OptionValue(argc, argv, "--text")) {
    form.OpenFile(QString::fromLocal8Bit(path));
    if (!form.FileOpener()->WaitForEnd()) return 1;
    QApplication::processEvents();
    std::printf("input: %s, %lld code units, %d lines\n", path,
                static_cast<long long>(input->TextLength()), input->LineCount());
    TimeAnalysis(form);
    return 0;
  }

  const std::u16string text = glossomat::bench::MakeLimitText();
  // LF line breaks, which the editor takes in as CR LF.
  QString plain(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  input->setPlainText(plain);
  std::printf("input: %lld code units, %d lines\n", static_cast<long long>(input->TextLength()),
              input->LineCount());
  TimeAnalysis(form);

  LongLineCases(form, input, LongLineLength(argc, argv));
  OpenFileAgainstPaste(form, input, text);
  return 0;
}
