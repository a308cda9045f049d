// Saving the frequency list in each of its four file types, side by side:
// the sample texts' list (9,651 words) and a list of 200,000 distinct words.
//   save_list_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "glossomat/engine/engine.h"
#include "glossomat/reports/frequency_list_file.h"
#include "glossomat/reports/frequency_rows.h"
#include "limit_text.h"

namespace {

QList<FrequencyRow> SampleList() {
  const std::u16string text = glossomat::bench::MakeLimitText();
  glossomat::TWordFreqList table;
  glossomat::AnalyzeText(text, table, [](int) {});
  table.OrderByCount([](int) {});
  QString list;
  for (const std::u16string_view line : table.RenderLines())
    list += QStringView(line).toString() + u'\n';
  return FrequencyRowsOf(list);
}

// Distinct Cyrillic words of six letters, as a huge vocabulary lists them.
QList<FrequencyRow> LongList(int rows) {
  QList<FrequencyRow> list;
  list.reserve(rows);
  for (int i = 0; i < rows; ++i) {
    QString word;
    for (int n = i, letter = 0; letter < 6; ++letter, n /= 32) word += QChar(u'а' + n % 32);
    list.append({word, QString::number(rows - i)});
  }
  return list;
}

const QList<FrequencyRow>& ListOf(int which) {
  static const QList<FrequencyRow> sample = SampleList();
  static const QList<FrequencyRow> long_ = LongList(200'000);
  return which == 0 ? sample : long_;
}

void SaveList(benchmark::State& state) {
  const auto format = static_cast<TableFormat>(state.range(0));
  const QList<FrequencyRow>& rows = ListOf(static_cast<int>(state.range(1)));
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("list"));
  for (auto _ : state) {
    const QString failure = SaveTableFile(path, rows, format);
    if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
  }
  state.counters["rows"] = static_cast<double>(rows.size());
}
// Formats: 0 workbook, 1 CSV ";", 2 CSV ",", 3 TSV; lists: 0 sample, 1 long.
BENCHMARK(SaveList)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
