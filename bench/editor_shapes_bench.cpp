// The input editor with ten million characters in each of the shapes users
// bring: one line, a novel, a word list, millions of one-letter lines and of
// empty lines. For each: pasting it into the emptied input until the window
// has painted it, a key at its end, a page down, a click, undo of the key,
// and its analysis; the memory the process gains with the text, and the peak
// of the whole session. Runs under the platform given by QT_QPA_PLATFORM
// (offscreen when unset); uses only what every version of the editor offers,
// so that versions can be compared side by side.
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>
#include <functional>

#include "corpus_text.h"
#include "t_form1.h"
#include "t_rich_edit.h"

namespace {

double TimeUntilPainted(const std::function<void()>& action) {
  QElapsedTimer clock;
  clock.start();
  action();
  QApplication::processEvents();
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double ResidentMb() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toDouble() * 4096 / 1e6 : 0;
}

struct Shape {
  const char* name;
  QString text;
};

std::vector<Shape> Shapes() {
  const qsizetype limit = TForm1::kInputLimit;
  const std::u16string corpus = glossomat::testing::CorpusTextOfLength(GLOSSOMAT_CORPUS_DIR, limit);
  QString novel(reinterpret_cast<const QChar*>(corpus.data()),
                static_cast<qsizetype>(corpus.size()));
  QString line = novel;
  line.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
  QString words;
  words.reserve(limit);
  for (const QString& word :
       novel.split(QRegularExpression(QStringLiteral("[\\s,.;:!?\"()]+")), Qt::SkipEmptyParts)) {
    if (words.size() + word.size() + 2 > limit) break;
    words += word;
    words += QStringLiteral("\r\n");
  }
  return {{"one line", line},
          {"novel", novel},
          {"word list", words},
          {"one-letter lines", QStringLiteral("a\r\n").repeated(limit / 3)},
          {"empty lines", QStringLiteral("\r\n").repeated(limit / 2)}};
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  auto* input = form.findChild<TRichEdit*>(QStringLiteral("RichEdit1"));
  auto* analyse = form.findChild<QPushButton*>(QStringLiteral("Button1"));
  std::vector<Shape> shapes = Shapes();
  std::printf("%-17s %9s %8s %6s %6s %6s %6s %6s %9s %8s\n", "shape (ms, MB)", "units", "paste",
              "key", "page", "click", "undo", "clear", "analysis", "gained");
  for (Shape& shape : shapes) {
    input->clear();
    input->setFocus();
    QApplication::processEvents();
    QApplication::clipboard()->setText(shape.text);
    QApplication::processEvents();
    const double before = ResidentMb();
    const double paste =
        TimeUntilPainted([&] { QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier); });
    const double gained = ResidentMb() - before;
    const long long units = input->TextLength();
    input->setFocus();
    const double key = TimeUntilPainted([&] {
      QTest::keyClick(input, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClick(input, Qt::Key_Backspace);
      QTest::keyClick(input, Qt::Key_X);
    });
    const double page = TimeUntilPainted([&] { QTest::keyClick(input, Qt::Key_PageUp); });
    const double click = TimeUntilPainted(
        [&] { QTest::mouseClick(input->viewport(), Qt::LeftButton, {}, QPoint(60, 20)); });
    const double undo = TimeUntilPainted([&] { input->undo(); });
    const double analysis = TimeUntilPainted([&] { QTest::mouseClick(analyse, Qt::LeftButton); });
    const double clear = TimeUntilPainted([&] { input->clear(); });
    std::printf("%-17s %9lld %8.0f %6.1f %6.1f %6.1f %6.1f %6.0f %9.0f %8.0f\n", shape.name, units,
                paste, key, page, click, undo, clear, analysis, gained);
    shape.text = QString();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory of the session (max RSS): %.0f MB\n",
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
