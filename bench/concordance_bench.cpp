// The concordance and the collocates of the «Подробный анализ» window on
// the largest input: a word of 100,000 occurrences spread through ten
// million characters of the sample text, listed in «В контексте» until the
// list has painted, sorted by its first word to the left and painted again,
// and its collocates (span 5, 5) counted in «Сочетания». Each is printed
// beside its budget (200, 300 and 300 ms) as a ratio. Offscreen unless
// QT_QPA_PLATFORM says otherwise.
//
// Usage: concordance_bench [FILE]: the text is the sample text, or the
// first code units of FILE (UTF-8), with the 100,000 words put in.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "corpus_text.h"
#include "glossomat/base/input_limit.h"
#include "glossomat/detail/kwic_model.h"
#include "glossomat/detail/t_collocates_pane.h"
#include "glossomat/detail/t_concordance_pane.h"
#include "glossomat/detail/t_detail_form.h"

namespace {

constexpr int kRounds = 5;
constexpr int kOccurrences = 100'000;

QString Text(std::size_t length) {
  const std::u16string text = glossomat::testing::SampleTextOfLength(length);
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

void Report(const char* what, std::vector<double> ms, double budgetMs) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-52s fastest %8.1f ms, median %8.1f ms: %.2f of the %.0f ms budget\n", what,
              ms.front(), ms[ms.size() / 2], ms[ms.size() / 2] / budgetMs, budgetMs);
}

double Since(const QElapsedTimer& clock) {
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  constexpr qsizetype kWord = 7;  // " слово " put in after a stretch of the text
  constexpr auto kLength = static_cast<qsizetype>(glossomat::kInputLimit - kWord * kOccurrences);
  QString base;
  if (argc > 1) {
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    base = QString::fromUtf8(file.readAll()).left(kLength);
    std::printf("%s, %lld code units\n", argv[1], static_cast<long long>(base.size()));
  } else {
    base = Text(static_cast<std::size_t>(kLength));
  }
  // The word among the text's own words, so that its neighbours differ as
  // a real word's do.
  QString text;
  text.reserve(glossomat::kInputLimit);
  const qsizetype stretch = base.size() / kOccurrences;
  for (int i = 0; i < kOccurrences; ++i) {
    text += QStringView(base).mid(i * stretch, stretch);
    text += QStringLiteral(" слово ");
  }
  text += QStringView(base).mid(kOccurrences * stretch);

  TDetailForm form;
  form.resize(1000, 640);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  QSignalSpy filled(&form, &TDetailForm::Filled);
  form.ShowText(text);
  if (!filled.wait(20'000)) return 1;
  QCoreApplication::processEvents();

  std::vector<double> listing, sorting, collocates;
  TConcordancePane* pane = form.Concordance();
  for (int round = 0; round < kRounds; ++round) {
    form.Tabs()->setCurrentIndex(2);
    pane->SortChoice()->setCurrentIndex(0);
    pane->Search(QString());
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    pane->Search(QStringLiteral("слово"));
    pane->Lines()->repaint();
    QCoreApplication::processEvents();
    listing.push_back(Since(clock));
    if (pane->Model()->rowCount() < kOccurrences) return 1;

    clock.restart();
    pane->SortChoice()->setCurrentIndex(1);  // by the first word to the left
    pane->Lines()->repaint();
    QCoreApplication::processEvents();
    sorting.push_back(Since(clock));

    form.Tabs()->setCurrentIndex(3);
    form.Collocates()->SetNode(QString());
    QCoreApplication::processEvents();
    clock.restart();
    form.Collocates()->SetNode(QStringLiteral("слово"));
    form.Collocates()->View()->repaint();
    QCoreApplication::processEvents();
    collocates.push_back(Since(clock));
  }
  Report("100,000 occurrences listed and painted", listing, 200);
  Report("sorted by 1L and painted", sorting, 300);
  Report("collocates of a word of 100,000 occurrences", collocates, 300);
  return 0;
}
