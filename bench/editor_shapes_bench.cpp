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
#include <QTest>
#include <cstdio>
#include <functional>

#include "glossomat/editor/t_rich_edit.h"
#include "glossomat/mainform/t_form1.h"
#include "limit_text.h"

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

const char* const kShapes[] = {"one line", "novel", "word list", "one-letter lines", "empty lines"};

// Each shape is made when its turn comes, so that the session's peak is the
// window's, not the benchmark's.
QString MakeShape(int shape, const QString& novel) {
  const qsizetype limit = TForm1::kInputLimit;
  switch (shape) {
    case 0:
      return QString(novel).replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    case 1:
      return novel;
    case 2: {
      // The novel's words, one a line, read without splitting it into strings.
      QString words;
      words.reserve(limit);
      for (qsizetype at = 0; at < novel.size();) {
        while (at < novel.size() && !novel[at].isLetterOrNumber()) ++at;
        qsizetype end = at;
        while (end < novel.size() && novel[end].isLetterOrNumber()) ++end;
        if (end == at || words.size() + (end - at) + 2 > limit) break;
        words += QStringView(novel).mid(at, end - at);
        words += QStringLiteral("\r\n");
        at = end;
      }
      return words;
    }
    case 3:
      return QStringLiteral("a\r\n").repeated(limit / 3);
    default:
      return QStringLiteral("\r\n").repeated(limit / 2);
  }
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
  // The sample text, held once.
  const QString novel = QString::fromStdU16String(glossomat::bench::MakeLimitText());
  std::printf("%-17s %9s %8s %6s %6s %6s %6s %6s %6s %9s %8s\n", "shape (ms, MB)", "units", "paste",
              "copy", "key", "page", "click", "undo", "clear", "analysis", "gained");
  for (int shape = 0; shape < 5; ++shape) {
    input->clear();
    input->setFocus();
    QApplication::processEvents();
    QApplication::clipboard()->setText(MakeShape(shape, novel));
    QApplication::processEvents();
    const double before = ResidentMb();
    const double paste =
        TimeUntilPainted([&] { QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier); });
    const double gained = ResidentMb() - before;
    const long long units = input->TextLength();
    QElapsedTimer copyClock;  // the analysis' snapshot: one copy of the whole text
    copyClock.start();
    const bool whole = input->WholeText().size() == units;
    const double copy = whole ? static_cast<double>(copyClock.nsecsElapsed()) / 1e6 : -1;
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
    QApplication::clipboard()->clear();
    std::printf("%-17s %9lld %8.0f %6.1f %6.1f %6.1f %6.1f %6.1f %6.0f %9.0f %8.0f\n",
                kShapes[shape], units, paste, copy, key, page, click, undo, clear, analysis,
                gained);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory of the session (max RSS): %.0f MB\n",
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
