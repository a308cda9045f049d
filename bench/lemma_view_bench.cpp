// The «Подробный анализ» window's switch to «по словарным формам» on a
// large text: from the click to the lemma view painted, and the longest
// gap between two turns of the event loop meanwhile (a zero-time timer
// notes each turn). Then the same for the first letter typed into the
// filter and for the lemma view sorted by count. Each beside its budget.
// Offscreen unless QT_QPA_PLATFORM says otherwise.
//
// Usage: lemma_view_bench FILE: the first ten million code units of FILE
// (UTF-8), such as a large vocabulary written by
// bench/write_vocabulary_text.py.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "glossomat/base/input_limit.h"
#include "glossomat/detail/t_detail_form.h"

namespace {

constexpr int kRounds = 5;

// Runs `act` from the event loop and waits until `view` has painted after
// it: the time to that paint, and the longest time the loop did not turn.
struct Timed {
  double readyMs = 0;
  double longestGapMs = 0;
};

class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

Timed TimeUntilPainted(QWidget* view, const std::function<void()>& act) {
  PaintWatch watch;
  view->installEventFilter(&watch);
  QElapsedTimer clock;
  double last = 0;
  Timed timed;
  QTimer turns;
  turns.setInterval(0);
  QObject::connect(&turns, &QTimer::timeout, [&] {
    const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    timed.longestGapMs = std::max(timed.longestGapMs, now - last);
    last = now;
  });
  clock.start();
  turns.start();
  QTimer::singleShot(0, [&] {
    watch.painted = false;
    act();
  });
  // Ready at the first turn after the paint that follows the act.
  QElapsedTimer limit;
  limit.start();
  while (!watch.painted && limit.elapsed() < 20'000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  timed.readyMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  QCoreApplication::processEvents();
  turns.stop();
  view->removeEventFilter(&watch);
  return timed;
}

void Report(const char* what, std::vector<Timed> runs, double readyBudgetMs, double gapBudgetMs) {
  std::vector<double> ready, gap;
  for (const Timed& run : runs) {
    ready.push_back(run.readyMs);
    gap.push_back(run.longestGapMs);
  }
  std::sort(ready.begin(), ready.end());
  std::sort(gap.begin(), gap.end());
  std::printf("%s, each round (ready / longest gap, ms):", what);
  for (const Timed& run : runs) std::printf(" %.0f/%.0f", run.readyMs, run.longestGapMs);
  std::printf("\n");
  std::printf(
      "%-34s ready: median %7.1f ms (%.2f of %.0f ms); longest gap: median %6.1f ms, most %6.1f ms "
      "(%.2f of %.0f ms)\n",
      what, ready[ready.size() / 2], ready[ready.size() / 2] / readyBudgetMs, readyBudgetMs,
      gap[gap.size() / 2], gap.back(), gap.back() / gapBudgetMs, gapBudgetMs);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: lemma_view_bench FILE\n");
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  const QString text =
      QString::fromUtf8(file.readAll()).left(static_cast<qsizetype>(glossomat::kInputLimit));

  TDetailForm form;
  form.resize(900, 600);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  QSignalSpy filled(&form, &TDetailForm::Filled);
  form.ShowText(text);
  if (!filled.wait(60'000)) return 1;
  QCoreApplication::processEvents();
  auto* byLemma = form.findChild<QCheckBox*>(QStringLiteral("ByLemma"));
  auto* view = form.findChild<QTreeView*>(QStringLiteral("LemmaView"));
  auto* filter = form.findChild<QLineEdit*>(QStringLiteral("WordFilter"));
  if (!byLemma || !view || !filter || !byLemma->isEnabled()) {
    std::fprintf(stderr, "lemma_view_bench: no lemma view (no lemma table?)\n");
    return 1;
  }
  for (int i = 0; i < form.Tabs()->count(); ++i)
    if (form.Tabs()->widget(i)->isAncestorOf(view)) form.Tabs()->setCurrentIndex(i);
  QCoreApplication::processEvents();
  std::printf("%s: %lld code units, %d lemmas\n", argv[1], static_cast<long long>(text.size()),
              view->model()->rowCount());

  std::vector<Timed> switches, filters, sorts;
  for (int round = 0; round < kRounds; ++round) {
    switches.push_back(TimeUntilPainted(view->viewport(), [&] { byLemma->click(); }));
    filters.push_back(TimeUntilPainted(view->viewport(), [&] { QTest::keyClick(filter, 'a'); }));
    filter->clear();
    QCoreApplication::processEvents();
    sorts.push_back(
        TimeUntilPainted(view->viewport(), [&] { view->sortByColumn(1, Qt::DescendingOrder); }));
    view->sortByColumn(-1, Qt::AscendingOrder);
    byLemma->click();  // back to the forms
    QCoreApplication::processEvents();
  }
  Report("switch to the lemma view", switches, 300, 50);
  Report("a letter typed into the filter", filters, 300, 50);
  Report("the lemma view sorted by count", sorts, 300, 50);
  return 0;
}
