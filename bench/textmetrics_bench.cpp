// The metrics' scan beside the analysis pass on the same ten million code
// units, so that their ratio says what the metrics add to an analysis.
#include <benchmark/benchmark.h>

#include "glossomat/engine/engine.h"
#include "glossomat/textmetrics/metrics.h"
#include "glossomat/textmetrics/sentence_scan.h"
#include "limit_text.h"

namespace {

const std::u16string& Text() {
  return glossomat::bench::LimitText();
}

// The same text as one line: the line breaks made spaces.
const std::u16string& OneLine() {
  static const std::u16string text = [] {
    std::u16string line = Text();
    for (char16_t& c : line) {
      if (c == u'\r' || c == u'\n') c = u' ';
    }
    return line;
  }();
  return text;
}

void AnalysisPass(benchmark::State& state) {
  for (auto _ : state) {
    glossomat::TWordFreqList table;
    benchmark::DoNotOptimize(AnalyzeText(
        Text(), table, [](int) {}, glossomat::StopWordSet::BuiltIn(), 1));
  }
}

void MetricsScan(benchmark::State& state) {
  const std::u16string& text = state.range(0) == 0 ? Text() : OneLine();
  for (auto _ : state) benchmark::DoNotOptimize(glossomat::textmetrics::ScanText(text));
}

// The scan fed in the command line's parts of 64 Ki code units.
void MetricsScanInParts(benchmark::State& state) {
  constexpr std::size_t kPart = 64 * 1024;
  const std::u16string_view text = Text();
  for (auto _ : state) {
    glossomat::textmetrics::SentenceScan scan;
    for (std::size_t at = 0; at < text.size(); at += kPart) scan.Feed(text.substr(at, kPart));
    benchmark::DoNotOptimize(scan.Finish());
  }
}

}  // namespace

BENCHMARK(AnalysisPass)->Unit(benchmark::kMillisecond);
BENCHMARK(MetricsScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MetricsScanInParts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
