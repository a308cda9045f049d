// The «Подробный анализ» window on the largest input: from ShowText to the
// window filled (the work on its thread, then the models, summary and
// charts), from the window filled to its «Фразы» and «Повторы» tabs
// filled (their work on the pool's threads), with the memory those tabs
// take above the filled window's, and listing every occurrence of a word of
// 100,000 occurrences until the list has painted. Each time is printed
// beside its budget (1 s, 1 s and 200 ms) as a ratio. Offscreen unless
// QT_QPA_PLATFORM says otherwise.
//
// Usage: detail_bench [FILE]: the text is the sample text, or the first
// code units of FILE (UTF-8), such as a large vocabulary or one endless
// line, each made up to ten million with the 100,000 words.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "corpus_text.h"
#include "glossomat/base/input_limit.h"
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
  std::printf("%-44s fastest %8.1f ms, median %8.1f ms: %.2f of the %.0f ms budget\n", what,
              ms.front(), ms[ms.size() / 2], ms[ms.size() / 2] / budgetMs, budgetMs);
}

// The process's resident memory now, in megabytes.
double ResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Ten million characters of which 100,000 words are "слово".
  constexpr auto kLength = static_cast<qsizetype>(glossomat::kInputLimit - 6 * kOccurrences);
  QString text;
  if (argc > 1) {
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    text = QString::fromUtf8(file.readAll()).left(kLength);
    std::printf("%s, %lld code units\n", argv[1], static_cast<long long>(text.size()));
  } else {
    text = Text(static_cast<std::size_t>(kLength));
  }
  for (int i = 0; i < kOccurrences; ++i) text += QStringLiteral(" слово");

  TDetailForm form;
  form.resize(900, 600);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  std::vector<double> fill;
  std::vector<double> phrases;
  std::vector<double> phrasesMemory;
  std::vector<double> listing;
  for (int round = 0; round < kRounds; ++round) {
    QSignalSpy filled(&form, &TDetailForm::Filled);
    QSignalSpy phrasesShown(&form, &TDetailForm::PhrasesShown);
    QElapsedTimer clock;
    clock.start();
    form.ShowText(text);
    if (!filled.wait(20'000)) return 1;
    QCoreApplication::processEvents();  // the filled window painted
    const double filledMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    fill.push_back(filledMs);
    const double filledMb = ResidentMb();
    if (phrasesShown.count() == 0 && !phrasesShown.wait(20'000)) return 1;
    phrases.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6 - filledMs);
    phrasesMemory.push_back(ResidentMb() - filledMb);

    form.Tabs()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    const DetailAnalysis& analysis = *form.Analysis();
    std::size_t word = 0;
    while (word < analysis.WordCount() && analysis.Word(word) != u"слово") ++word;
    if (word == analysis.WordCount() || analysis.Count(word) < kOccurrences) return 1;
    clock.restart();
    form.ChooseContextWord(static_cast<int>(word));
    form.ContextView()->repaint();
    QCoreApplication::processEvents();
    listing.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    form.Tabs()->setCurrentIndex(0);
  }
  Report("10 M characters: ShowText to filled window", fill, 1000);
  Report("filled window to phrases and repetitions shown", phrases, 1000);
  std::sort(phrasesMemory.begin(), phrasesMemory.end());
  std::printf("%-44s median %8.1f MB, largest %8.1f MB\n", "their memory above the filled window's",
              phrasesMemory[phrasesMemory.size() / 2], phrasesMemory.back());
  Report("100,000 occurrences listed and painted", listing, 200);
  return 0;
}
