// The analysis command on the largest input the window accepts, under the
// offscreen platform: time from click to filled list, the longest gap between
// two turns of the event loop during it, and the program's peak memory. Then
// one line of a million characters: the time of one typed key, until the
// window has painted it, and of the analysis. Last, opening the largest input
// as a file against pasting it.
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "corpus_text.h"
#include "t_form1.h"
#include "t_rich_edit.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TForm1 form;
  form.show();

  const std::u16string text =
      glossomat::testing::CorpusTextOfLength(GLOSSOMAT_CORPUS_DIR, TForm1::kInputLimit);
  // The editor holds line breaks as one separator; give it LF so it counts CR LF as two.
  QString plain(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  auto* input = form.findChild<TRichEdit*>(QStringLiteral("RichEdit1"));
  input->setPlainText(plain);
  std::printf("input: %lld code units, %d lines\n", static_cast<long long>(input->TextLength()),
              input->LineCount());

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

  clock.start();
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  const qint64 elapsed = clock.nsecsElapsed();
  longestGap = std::max(longestGap, elapsed - lastTurn);
  turnWatch.stop();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("click to filled list: %.0f ms (%d list lines)\n", static_cast<double>(elapsed) / 1e6,
              list->LineCount());
  std::printf("event-loop turns during it: %d, longest gap: %.1f ms\n", turns,
              static_cast<double>(longestGap) / 1e6);
  std::printf("peak memory (max RSS): %.0f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);

  QString line;
  const QString words[] = {QStringLiteral("кот "), QStringLiteral("word "),
                           QStringLiteral("слово, ")};
  for (int i = 0; line.size() < 1'000'000; ++i) line += words[i % 3];
  line.truncate(1'000'000);
  input->setPlainText(line);
  QApplication::processEvents();
  input->setFocus();
  input->moveCursor(QTextCursor::End);
  for (int key = 0; key < 3; ++key) {
    clock.restart();
    QTest::keyClick(input, Qt::Key_A);
    QApplication::processEvents();  // layout and paint
    std::printf("one key at the end of a 1,000,000-character line: %.0f ms\n",
                static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  clock.restart();
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  std::printf("analysis of that line: %.0f ms\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);

  // The largest input again, as a UTF-8 file (about 14 MB): opening it, which
  // reads and decodes the file as well, against pasting the same text, until
  // the window has painted it. Alternated, three times each.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sample.txt"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 1;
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
      } else {
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
      }
      QApplication::processEvents();
      std::printf("%s: %.0f ms (%lld code units)\n", open ? "open file" : "paste    ",
                  static_cast<double>(clock.nsecsElapsed()) / 1e6,
                  static_cast<long long>(input->TextLength()));
    }
  }
  return 0;
}
