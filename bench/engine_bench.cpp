// The engine on the largest text the window accepts, built from the sample
// texts, beside a bare walk over the same code units.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "glossomat/engine/engine.h"
#include "glossomat/textfile/text_file.h"
#include "limit_text.h"

namespace {

// A text of another shape (a large vocabulary) read as the command-line
// tool reads a file.
std::u16string ReadBenchText(const char* path) {
  glossomat::textfile::FileText file = glossomat::textfile::ReadTextFile(path);
  if (!file.error.empty()) {
    std::cerr << path << ": " << file.error << '\n';
    std::exit(1);
  }
  return std::move(file.text);
}

// The sample texts cut to the window's limit, or the file named by
// GLOSSOMAT_BENCH_TEXT.
const std::u16string& BigText() {
  if (const char* path = std::getenv("GLOSSOMAT_BENCH_TEXT")) {
    static const std::u16string text = ReadBenchText(path);
    return text;
  }
  return glossomat::bench::LimitText();
}

void SetCodeUnitsProcessed(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(BigText().size()));
}

// The least any analysis must do: read every code unit once.
void BareWalk(benchmark::State& state) {
  const std::u16string& text = BigText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::count(text.begin(), text.end(), u' '));
  }
  SetCodeUnitsProcessed(state);
}

// The argument is the number of threads; 0 lets the engine choose (one per core).
unsigned Threads(const benchmark::State& state) {
  return static_cast<unsigned>(state.range(0));
}

void AnalyzeTextWithNoOpHook(benchmark::State& state) {
  const std::u16string& text = BigText();
  for (auto _ : state) {
    glossomat::TWordFreqList table;
    benchmark::DoNotOptimize(glossomat::AnalyzeText(
        text, table, [](int) {}, glossomat::StopWordSet::BuiltIn(), Threads(state)));
  }
  SetCodeUnitsProcessed(state);
}

// The same pass with no progress, fed in 64 Ki-unit parts as the command-line
// tool feeds a file.
void TextAnalyzerInParts(benchmark::State& state) {
  const std::u16string_view text = BigText();
  constexpr std::size_t kPart = 1 << 16;
  for (auto _ : state) {
    glossomat::TWordFreqList table;
    glossomat::TextAnalyzer analyzer(table, glossomat::StopWordSet::BuiltIn(), Threads(state));
    for (std::size_t begin = 0; begin < text.size(); begin += kPart) {
      analyzer.Feed(text.substr(begin, kPart));
    }
    benchmark::DoNotOptimize(analyzer.Finish());
  }
  SetCodeUnitsProcessed(state);
}

void OrderAndRenderLines(benchmark::State& state) {
  glossomat::TWordFreqList analysed;
  glossomat::AnalyzeText(BigText(), analysed, [](int) {});
  for (auto _ : state) {
    state.PauseTiming();
    glossomat::TWordFreqList table = analysed;
    state.ResumeTiming();
    table.OrderByCount([](int) {});
    benchmark::DoNotOptimize(table.RenderLines());
  }
  state.counters["entries"] = analysed.Count();
}

void WholeAnalysis(benchmark::State& state) {
  const std::u16string& text = BigText();
  for (auto _ : state) {
    glossomat::TWordFreqList table;
    benchmark::DoNotOptimize(glossomat::AnalyzeText(
        text, table, [](int) {}, glossomat::StopWordSet::BuiltIn(), Threads(state)));
    table.OrderByCount([](int) {}, Threads(state));
    benchmark::DoNotOptimize(table.RenderLines(Threads(state)));
  }
  SetCodeUnitsProcessed(state);
}

}  // namespace

BENCHMARK(BareWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalyzeTextWithNoOpHook)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TextAnalyzerInParts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OrderAndRenderLines)->Unit(benchmark::kMillisecond);
// Also on 2 and 8 threads whatever the machine has: counted per thread with
// callgrind, they show what more cores would give (see BENCHMARKING.md).
BENCHMARK(WholeAnalysis)
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
