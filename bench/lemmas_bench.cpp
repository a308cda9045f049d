// Grouping a text's list by lemma: the work `glossomat-cli --lemmas` and the
// window's «по словарным формам» add to an analysis. The text is the sample
// texts cut to the window's limit, or the file named by GLOSSOMAT_BENCH_TEXT
// (bench/cli_vocabulary.sh writes one of 248 k distinct Russian forms).
#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "glossomat/engine/engine.h"
#include "glossomat/lemmas/lemma_totals.h"
#include "glossomat/lemmas/lemmatizer.h"
#include "glossomat/textfile/text_file.h"
#include "limit_text.h"

namespace {

const std::u16string& BenchText() {
  if (const char* path = std::getenv("GLOSSOMAT_BENCH_TEXT")) {
    static const std::u16string text = [path] {
      glossomat::textfile::FileText file = glossomat::textfile::ReadTextFile(path);
      if (!file.error.empty()) {
        std::cerr << path << ": " << file.error << '\n';
        std::exit(1);
      }
      return std::move(file.text);
    }();
    return text;
  }
  return glossomat::bench::LimitText();
}

// The text's list as the analysis leaves it, and the table, made once.
struct Listed {
  glossomat::TWordFreqList table;
  std::vector<glossomat::lemmas::WordCount> words;
};

const Listed& TheList() {
  static const Listed listed = [] {
    Listed made;
    glossomat::AnalyzeText(
        BenchText(), made.table, [](int) {}, glossomat::StopWordSet::BuiltIn(), 0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(made.table.Count()); ++i)
      made.words.push_back({made.table.At(i).word, made.table.At(i).count});
    return made;
  }();
  return listed;
}

const glossomat::lemmas::LemmaTable& Table() {
  static const auto table = glossomat::lemmas::LemmaTable::Open(GLOSSOMAT_LEMMA_TABLE);
  return table;
}

void GroupByLemma(benchmark::State& state) {
  const Listed& listed = TheList();
  const auto& table = Table();
  for (auto _ : state)
    benchmark::DoNotOptimize(glossomat::lemmas::GroupByLemma(table, listed.words));
  state.counters["distinct"] = static_cast<double>(listed.words.size());
}

// What glossomat-cli --lemmas does in text and tsv: the lemmas' totals in
// their order, read from the analysis' table where it lies; on the
// processors the process may use (taskset), or GLOSSOMAT_THREADS of them.
void LemmaTotals(benchmark::State& state) {
  const Listed& listed = TheList();
  const auto& table = Table();
  const char* chosen = std::getenv("GLOSSOMAT_THREADS");
  cpu_set_t set;
  CPU_ZERO(&set);
  const unsigned threads = chosen ? static_cast<unsigned>(std::atoi(chosen))
                           : ::sched_getaffinity(0, sizeof set, &set) == 0
                               ? static_cast<unsigned>(CPU_COUNT(&set))
                               : 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(glossomat::lemmas::LemmaTotals(table, listed.table, threads));
  state.counters["distinct"] = static_cast<double>(listed.words.size());
  state.counters["threads"] = threads;
}

void OpenTable(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(glossomat::lemmas::LemmaTable::Open(GLOSSOMAT_LEMMA_TABLE));
}

BENCHMARK(GroupByLemma)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LemmaTotals)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
