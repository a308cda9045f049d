// The «Подробный анализ» window's word tables on a large text: the switch
// to «по словарным формам» (from the click to the lemma view painted), then
// on each of the three tables (the words by form, by lemma, and the phrases
// of two words) letters typed into the filter one by one and erased again,
// and sorts by count and by word: from the act to the new order painted,
// and the longest gap between two turns of the event loop meanwhile (a
// zero-time timer notes each turn: the longest time the window's thread
// was kept from answering). Each beside its budget. Then «Копировать» of
// each table: from the click to the clipboard set, with the longest gap
// meanwhile, and apart from it what setting the clipboard to that text
// costs by itself (the clipboard is set on the window's thread), and on X11
// (QT_QPA_PLATFORM=xcb, with xclip) another program reading the copy,
// which the window's thread serves.
// Offscreen unless QT_QPA_PLATFORM says otherwise.
//
// Usage: lemma_view_bench FILE [LETTERS [ROUNDS]]: the first ten million
// code units of FILE (UTF-8), such as a large vocabulary written by
// bench/write_vocabulary_text.py; LETTERS (default «ост») are typed, in
// ROUNDS rounds (default 5).
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "glossomat/base/input_limit.h"
#include "glossomat/detail/t_detail_form.h"
#include "glossomat/detail/t_phrases_tab.h"

namespace {

int rounds = 5;  // ROUNDS
constexpr double kReadyBudgetMs = 300;
constexpr double kGapBudgetMs = 50;

struct Timed {
  double readyMs = 0;
  double longestGapMs = 0;
};

// Notes a paint of the view once the act is done and the view's model
// makes no new order for it (a model that makes its orders on a worker
// says so in its property "ordering"; a paint meanwhile shows the old one).
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(const QAbstractItemModel* model) : model_(model) {}
  bool acted = false;
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && acted && !model_->property("ordering").toBool())
      painted = true;
    return false;
  }

 private:
  const QAbstractItemModel* model_;
};

// Runs `act` from the event loop and waits until `view` has painted after
// it, and after the new order it asked for came.
Timed TimeUntilPainted(QAbstractItemView* view, const std::function<void()>& act) {
  PaintWatch watch(view->model());
  view->viewport()->installEventFilter(&watch);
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
    act();
    watch.acted = true;
  });
  QElapsedTimer limit;
  limit.start();
  while (!watch.painted && limit.elapsed() < 20'000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  timed.readyMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  QCoreApplication::processEvents();
  turns.stop();
  view->viewport()->removeEventFilter(&watch);
  return timed;
}

void Report(const char* what, const std::vector<Timed>& runs) {
  std::vector<double> ready, gap;
  for (const Timed& run : runs) {
    ready.push_back(run.readyMs);
    gap.push_back(run.longestGapMs);
  }
  std::sort(ready.begin(), ready.end());
  std::sort(gap.begin(), gap.end());
  std::printf(
      "%-36s ready: median %6.1f ms, most %6.1f ms (%.2f of %.0f ms); longest gap: median %5.1f "
      "ms, most %5.1f ms (%.2f of %.0f ms)\n",
      what, ready[ready.size() / 2], ready.back(), ready.back() / kReadyBudgetMs, kReadyBudgetMs,
      gap[gap.size() / 2], gap.back(), gap.back() / kGapBudgetMs, kGapBudgetMs);
  std::fflush(stdout);
}

// As a keyboard types it (QTest's key clicks take Latin letters only).
void TypeLetter(QLineEdit* filter, QChar letter) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
  QApplication::sendEvent(filter, &press);
  QApplication::sendEvent(filter, &release);
}

// Letters typed into `filter` one at a time and erased again, then sorts
// by count (most first) and by word, each timed until `view` shows it.
void TimeTable(const char* name, QAbstractItemView* view, QLineEdit* filter, const QString& letters,
               const std::function<void(int, Qt::SortOrder)>& sortBy) {
  std::vector<Timed> typed, erased, byCount, byWord;
  for (int round = 0; round < rounds; ++round) {
    for (const QChar letter : letters)
      typed.push_back(TimeUntilPainted(view, [&] { TypeLetter(filter, letter); }));
    for (qsizetype i = 0; i < letters.size(); ++i)
      erased.push_back(TimeUntilPainted(view, [&] { QTest::keyClick(filter, Qt::Key_Backspace); }));
    byCount.push_back(TimeUntilPainted(view, [&] { sortBy(1, Qt::DescendingOrder); }));
    byWord.push_back(TimeUntilPainted(view, [&] { sortBy(0, Qt::AscendingOrder); }));
    sortBy(-1, Qt::AscendingOrder);
    QCoreApplication::processEvents();
  }
  const QByteArray title(name);
  Report((title + ": a letter typed").constData(), typed);
  Report((title + ": a letter erased").constData(), erased);
  Report((title + ": sorted by count").constData(), byCount);
  Report((title + ": sorted by word").constData(), byWord);
}

// Runs `act` from the event loop and times it until `done`, with the
// longest gap between two turns of the event loop meanwhile.
Timed TimeWhile(const std::function<void()>& act, const std::function<bool()>& done) {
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
  QTimer::singleShot(0, act);
  QElapsedTimer limit;
  limit.start();
  while (!done() && limit.elapsed() < 20'000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  timed.readyMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  QCoreApplication::processEvents();
  turns.stop();
  return timed;
}

// «Копировать» of a table, then the clipboard set again to what it copied
// (its text and HTML), alone: what that part costs the window's thread.
void TimeCopy(const char* name, const std::function<void()>& copy) {
  std::vector<Timed> copies, sets;
  for (int round = 0; round < rounds; ++round) {
    QSignalSpy changed(QApplication::clipboard(), &QClipboard::dataChanged);
    copies.push_back(TimeWhile(copy, [&] { return !changed.isEmpty(); }));
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    const QString plain = copied->text();
    const QString html = copied->html();
    QElapsedTimer clock;
    clock.start();
    auto* again = new QMimeData;
    again->setText(plain);
    again->setHtml(html);
    QApplication::clipboard()->setMimeData(again);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    sets.push_back({ms, ms});
    if (round == 0) {
      std::printf("%s: copied %lld code units of text, %lld of HTML\n", name,
                  static_cast<long long>(plain.size()), static_cast<long long>(html.size()));
    }
  }
  const QByteArray title(name);
  Report((title + ": copied").constData(), copies);
  Report((title + ": the clipboard set").constData(), sets);
  // On X11 another program's paste is served by the window's thread.
  const QString reader = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (QGuiApplication::platformName() != QLatin1String("xcb") || reader.isEmpty()) return;
  // As a text editor pastes it, and as a spreadsheet does (the HTML).
  for (const char* target : {"UTF8_STRING", "text/html"}) {
    std::vector<Timed> pastes;
    for (int round = 0; round < rounds; ++round) {
      QProcess paste;
      qint64 bytes = 0;
      QObject::connect(&paste, &QProcess::readyReadStandardOutput,
                       [&] { bytes += paste.readAllStandardOutput().size(); });
      pastes.push_back(TimeWhile(
          [&] {
            paste.start(reader,
                        {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                         QStringLiteral("-t"), QString::fromLatin1(target), QStringLiteral("-o")});
          },
          [&] {
            return paste.state() == QProcess::NotRunning &&
                   paste.exitStatus() == QProcess::NormalExit && bytes > 0;
          }));
      if (round == 0) {
        std::printf("%s: another program read %lld bytes of %s\n", name,
                    static_cast<long long>(bytes), target);
      }
    }
    Report((title + ": pasted as " + target).constData(), pastes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2 || argc > 4 || (argc == 4 && std::atoi(argv[3]) < 1)) {
    std::fprintf(stderr, "usage: lemma_view_bench FILE [LETTERS [ROUNDS]]\n");
    return 2;
  }
  if (argc == 4) rounds = std::atoi(argv[3]);
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  const QString text =
      QString::fromUtf8(file.readAll()).left(static_cast<qsizetype>(glossomat::kInputLimit));
  const QString letters = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("ост");

  TDetailForm form;
  form.resize(900, 600);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  QSignalSpy filled(&form, &TDetailForm::Filled);
  QSignalSpy phrases(&form, &TDetailForm::PhrasesShown);
  form.ShowText(text);
  if (!filled.wait(60'000)) return 1;
  QCoreApplication::processEvents();
  QCheckBox* byLemma = form.ByLemma();
  QTreeView* lemmaView = form.LemmaView();
  QTableView* wordsView = form.WordsView();
  QLineEdit* filter = form.Filter();
  if (!byLemma->isEnabled()) {
    std::fprintf(stderr, "lemma_view_bench: no lemma view (no lemma table?)\n");
    return 1;
  }
  form.Tabs()->setCurrentIndex(1);
  QCoreApplication::processEvents();
  std::printf("%s: %lld code units, %d forms, %d lemmas\n", argv[1],
              static_cast<long long>(text.size()), wordsView->model()->rowCount(),
              lemmaView->model()->rowCount());

  std::vector<Timed> switches;
  for (int round = 0; round < rounds; ++round) {
    switches.push_back(TimeUntilPainted(lemmaView, [&] { byLemma->click(); }));
    byLemma->click();  // back to the forms
    QCoreApplication::processEvents();
  }
  Report("switch to the lemma view", switches);

  TimeTable("forms", wordsView, filter, letters,
            [&](int column, Qt::SortOrder order) { wordsView->sortByColumn(column, order); });
  TimeCopy("forms", [&] { form.CopyWords(); });
  byLemma->click();
  QCoreApplication::processEvents();
  TimeTable("lemmas", lemmaView, filter, letters,
            [&](int column, Qt::SortOrder order) { lemmaView->sortByColumn(column, order); });
  TimeCopy("lemmas", [&] { form.CopyWords(); });
  byLemma->click();

  if (phrases.isEmpty() && !phrases.wait(60'000)) return 1;
  TPhrasesTab* phrasesTab = form.PhrasesTab();
  form.Tabs()->setCurrentWidget(phrasesTab);
  QCoreApplication::processEvents();
  QTableView* phrasesView = phrasesTab->PhrasesView();
  std::printf("phrases of two words: %d\n", phrasesView->model()->rowCount());
  TimeTable("phrases", phrasesView, phrasesTab->Filter(), letters,
            [&](int column, Qt::SortOrder order) { phrasesView->sortByColumn(column, order); });
  TimeCopy("phrases", [&] { phrasesTab->CopyPhrases(); });
  return 0;
}
