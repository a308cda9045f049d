// The concordance library on ten million characters of the sample text
// with a word of 100,000 occurrences spread through it: reading the
// text's words, finding the word's occurrences, sorting them by 1L, and
// counting its collocates (span 5, 5, sentences of 20 words).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "corpus_text.h"
#include "glossomat/base/input_limit.h"
#include "glossomat/concordance/collocates.h"
#include "glossomat/concordance/neighbour_sort.h"
#include "glossomat/concordance/text_words.h"
#include "glossomat/concordance/word_pattern.h"

namespace {

using namespace glossomat::concordance;

constexpr std::size_t kOccurrences = 100'000;

// Built on the first call and kept for the whole run. Each inserted word takes 7 code units with
// its two spaces, which is why the base is cut 7 * kOccurrences short of the limit.
const std::u16string& Text() {
  static const std::u16string text = [] {
    const std::u16string base =
        glossomat::testing::SampleTextOfLength(glossomat::kInputLimit - 7 * kOccurrences);
    const std::size_t stretch = base.size() / kOccurrences;
    std::u16string mixed;
    mixed.reserve(glossomat::kInputLimit);
    for (std::size_t i = 0; i < kOccurrences; ++i) {
      mixed.append(base, i * stretch, stretch);
      mixed += u" слово ";
    }
    // What the division left over, fewer than kOccurrences code units, so that the whole base is
    // in the text.
    mixed.append(base, kOccurrences * stretch);
    return mixed;
  }();
  return text;
}

const TextWords& Words() {
  static const TextWords words(Text());
  return words;
}

std::vector<std::uint32_t> Node() {
  return OccurrencesOf(Words(), FormsMatching(Words(), WordPattern(u"слово")));
}

void ReadWords(benchmark::State& state) {
  for (auto _ : state) {
    // Built anew in each iteration, since Words() reads the text only once.
    TextWords words(Text());
    benchmark::DoNotOptimize(words.Count());
  }
}

void FindOccurrences(benchmark::State& state) {
  // Node does both steps each time: matching the forms against the pattern, then collecting their
  // occurrences.
  for (auto _ : state) benchmark::DoNotOptimize(Node().size());
}

void FindByWildcards(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(OccurrencesOf(Words(), FormsMatching(Words(), WordPattern(u"*о?о*"))));
  }
}

void SortBy1L(benchmark::State& state) {
  const std::vector<std::uint32_t> node = Node();
  for (auto _ : state) {
    // The sort works in place, so each iteration needs a fresh copy; otherwise all but the first
    // would sort lines already in order. The copying is part of the time.
    std::vector<std::uint32_t> lines = node;
    SortOccurrences(Words(), SortKey::k1L, lines);
    benchmark::DoNotOptimize(lines.data());
  }
}

void Collocates(benchmark::State& state) {
  const std::vector<std::uint32_t> node = Node();
  // The + 1 covers a last, partly filled sentence: 45 words give 45 / 20 + 1 = 3 lengths, room for
  // 60.
  const std::vector<std::int32_t> sentences(Words().Count() / 20 + 1, 20);
  for (auto _ : state) {
    benchmark::DoNotOptimize(CollocatesOf(Words(), sentences, node, {}).size());
  }
}

}  // namespace

BENCHMARK(ReadWords)->Unit(benchmark::kMillisecond);
BENCHMARK(FindOccurrences)->Unit(benchmark::kMillisecond);
BENCHMARK(FindByWildcards)->Unit(benchmark::kMillisecond);
BENCHMARK(SortBy1L)->Unit(benchmark::kMillisecond);
BENCHMARK(Collocates)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
