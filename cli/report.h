// An analysed text, and what an output block shows of it or of a corpus total.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/base/large_array.h"
#include "glossomat/engine/figure_labels.h"
#include "glossomat/engine/stop_word_set.h"
#include "glossomat/engine/text_stats.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/lemmas/lemmatizer.h"
#include "glossomat/phrases/phrase_table.h"
#include "glossomat/phrases/repeat_finder.h"
#include "glossomat/textmetrics/metrics.h"
#include "glossomat/wordforms/counted_word.h"
#include "merged_word_list.h"

namespace glossomat::cli {

// With --repeats and --lemmas, the text as analysed, kept for the
// repetitions: a form's lemma is decided by the text's own list, so they are
// found once the list is whole (FinishBlock).
struct RepeatsByLemma {
  std::shared_ptr<const std::u16string> text;
  int span = 0;
  const StopWordSet* stopWords = nullptr;  // the run's, which outlive every block
};

// The analysis of one text, as the engine gives it.
struct Report {
  std::string name;      // as given on the command line; "-" for standard input
  std::string encoding;  // the encoding the text was read in, such as "windows-1251"
  TTextStats stats;
  std::int32_t lines = 0;
  TWordFreqList table;  // holds the words `frequency` views
  // The entries to list, in order; when empty, the table's own entries in
  // its order, read without a copy.
  std::vector<TWordFreqList::Entry> frequency;
  std::optional<textmetrics::ScanCounts> scan;    // with --metrics
  std::shared_ptr<phrases::PhraseTable> phrases;  // with --phrases
  int phraseWords = 0;
  std::optional<std::vector<phrases::RepeatGroup>> repeats;  // with --repeats
  std::optional<RepeatsByLemma> repeatsByLemma;              // with --repeats --lemmas
};

// The figures of a block in label order, 64-bit so that a corpus total fits.
using Figures = std::array<std::int64_t, kFigureLabelCount>;
// Where the distinct-word figure stands among them.
inline constexpr std::size_t kDistinctWordsFigure = 12;
static_assert(kFigureFields[kDistinctWordsFigure].key == "DistinctWords");

// What one output block shows: one text, or the total of several.
struct Block {
  std::vector<std::string> names;      // the text's name; for a total, every input counted
  std::vector<std::string> encodings;  // the encoding each of them was read in
  bool isTotal = false;
  Figures figures{};
  std::vector<CountedWord> frequency{};  // in the order printed
  // Or the list of one text still in its table, which FinishBlock orders in
  // place: the first `tableShown` entries are printed, and `frequency` is
  // not used. A list of many words is printed without a copy of each.
  // `tableShown` also counts the entries of `merged`.
  std::optional<TWordFreqList> table{};
  std::size_t tableShown = 0;
  // Or the merged lists of a total, likewise (FinishBlock orders it).
  std::shared_ptr<MergedWordList> merged{};
  // Or, with --lemmas when no forms are listed, the lemmas and their totals
  // in the order printed, as views: of the lemma table (which `lemmaTable`
  // keeps) or, for a form the dictionary lacks, of the block's words (which
  // `table`, or else `viewedForms`, keeps). The first `tableShown` are
  // printed. No text is copied for an entry.
  bool lemmaListed = false;
  LargeArray<lemmas::WordCount> lemmaList{};
  std::shared_ptr<const lemmas::LemmaTable> lemmaTable{};
  std::vector<CountedWord> viewedForms{};
  // With --stem or --lemmas when the forms are listed (json): each entry's
  // forms, most frequent first, and whether the dictionary lacks the entry's
  // word (--lemmas); both in the order of `frequency`.
  std::vector<std::vector<CountedWord>> forms{};
  std::vector<bool> unknown{};
  std::optional<textmetrics::ScanCounts> scan{};      // with --metrics: summed for a total
  std::optional<textmetrics::TextMetrics> metrics{};  // made from it by FinishBlock
  // With --phrases, the list printed is of phrases of `phraseWords` words:
  // the first `tableShown` of this table, which FinishBlock orders; the
  // figures and metrics stay those of the words.
  std::shared_ptr<phrases::PhraseTable> phrases{};
  int phraseWords = 0;
  std::optional<std::vector<phrases::RepeatGroup>> repeats{};  // with --repeats
  std::optional<RepeatsByLemma> repeatsByLemma{};              // until FinishBlock finds them
};

// The block of one text, its list in the report's order (see FinishBlock).
Block BlockOf(const Report& report);
// The same, taking over the report's table rather than copying its words.
Block BlockOf(Report&& report);

// Calls `take(word, count)` for each entry the block prints, in order.
template <typename Take>
void ForEachListed(const Block& block, Take take) {
  if (block.phrases) {
    for (std::size_t i = 0; i < block.tableShown; ++i) {
      const phrases::PhraseTable::Entry entry = block.phrases->At(i);
      take(entry.phrase, entry.count);
    }
    return;
  }
  if (block.merged) {
    block.merged->ForEach(block.tableShown, take);
    return;
  }
  if (block.lemmaListed) {
    // The lemmas' texts lie scattered in the lemma table: the one a few
    // entries ahead is fetched while this one is written.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < block.tableShown; ++i) {
      if (i + kAhead < block.tableShown)
        __builtin_prefetch(block.lemmaList[i + kAhead].word.data());
      take(block.lemmaList[i].word, block.lemmaList[i].count);
    }
    return;
  }
  if (block.table) {
    for (std::size_t i = 0; i < block.tableShown; ++i) {
      const TWordFreqList::Entry entry = block.table->At(i);
      take(entry.word, std::int64_t{entry.count});
    }
    return;
  }
  for (const CountedWord& entry : block.frequency)
    take(std::u16string_view(entry.word), entry.count);
}

// Calls `take(word, count)` for each entry a report lists, in its order.
template <typename Take>
void ForEachReported(const Report& report, Take take) {
  if (!report.frequency.empty()) {
    for (const TWordFreqList::Entry& entry : report.frequency) take(entry.word, entry.count);
    return;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(report.table.Count()); ++i) {
    const TWordFreqList::Entry entry = report.table.At(i);
    take(entry.word, entry.count);
  }
}

}  // namespace glossomat::cli
