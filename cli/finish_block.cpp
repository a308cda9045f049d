#include "finish_block.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "glossomat/lemmas/lemmatizer.h"
#include "glossomat/phrases/phrase_counter.h"
#include "grouped_list.h"
#include "inputs_in_order.h"
#include "metrics_output.h"

namespace glossomat::cli {

namespace {

// Called with the whole list ordered, before any cut to the top entries.
void AddMetricsIfAsked(Block& block, const ListOptions& options) {
  // A total of no readable input still shows its (empty) metrics.
  if (options.metrics && !block.scan) block.scan.emplace();
  AddMetrics(block);
}

// With --phrases, once the figures and metrics have the words' list: the
// phrases take its place, and the words' table goes.
void ShowPhrases(Block& block, const ListOptions& options) {
  if (!block.phrases) return;
  block.table.reset();
  block.merged.reset();
  block.frequency.clear();
  block.phrases->OrderByCount();
  block.tableShown = block.phrases->Count();
  if (options.top) block.tableShown = std::min(*options.top, block.tableShown);
}

void FinishWords(Block& block, const ListOptions& options);

// A word's lemma as the text's own list decides it, as a phrase's key.
class LemmaKeys : public phrases::WordKeys {
 public:
  explicit LemmaKeys(const lemmas::Lemmatizer& lemmatizer) : lemmatizer_(lemmatizer) {}
  std::u16string_view KeyOf(std::u16string_view folded) override {
    return lemmatizer_.LemmaOf(folded);
  }

 private:
  const lemmas::Lemmatizer& lemmatizer_;
};

}  // namespace

void FinishBlock(Block& block, const ListOptions& options) {
  // The words' list is finished first even when phrases are shown: the
  // figures and metrics are of the words.
  if (options.phrases && !block.phrases) {
    block.phrases = std::make_shared<phrases::PhraseTable>();  // a total of no readable input
    block.phraseWords = *options.phrases;
  }
  if (options.repeats && !block.repeats) block.repeats.emplace();
  std::shared_ptr<phrases::PhraseTable> phrases = std::move(block.phrases);
  block.phrases.reset();
  // With --lemmas, a phrase's words go to the lemmas the text's own list
  // decides, which the list's grouping then takes away.
  std::optional<lemmas::Lemmatizer> lemmatizer;
  if ((phrases || block.repeatsByLemma) && options.lemmas && options.lemmaTable) {
    lemmatizer.emplace(*options.lemmaTable);
    ForEachListed(block, [&lemmatizer](std::u16string_view word, std::int64_t count) {
      lemmatizer->Add(word, count);
    });
  }
  FinishWords(block, options);
  if (lemmatizer) {
    LemmaKeys keys(*lemmatizer);
    // «пластиковые окна» and «пластиковыми окнами» are then one.
    if (phrases) {
      phrases = std::make_shared<phrases::PhraseTable>(phrases::RekeyPhrases(*phrases, keys));
    }
    // «окно» and «окна» a few words apart are then a repetition.
    if (block.repeatsByLemma) {
      const RepeatsByLemma& kept = *block.repeatsByLemma;
      block.repeats = phrases::FindRepeats(*kept.text, kept.span, *kept.stopWords, &keys);
    }
  }
  block.repeatsByLemma.reset();
  block.phrases = std::move(phrases);
  ShowPhrases(block, options);
}

namespace {

void FinishWords(Block& block, const ListOptions& options) {
  const bool grouped = options.stem || options.lemmas;
  if (block.table && !grouped) {
    // Ordered in place by the table's stable sort on the count, the same
    // order as below.
    block.table->OrderByCount([](int) {}, CoreCount());
    const auto count = static_cast<std::size_t>(block.table->Count());
    block.figures[kDistinctWordsFigure] = static_cast<std::int64_t>(count);
    block.tableShown = count;
    AddMetricsIfAsked(block, options);
    if (options.top) block.tableShown = std::min(*options.top, count);
    return;
  }
  if (block.merged && !grouped) {
    block.merged->OrderByCount();
    const std::size_t count = block.merged->Count();
    block.figures[kDistinctWordsFigure] = static_cast<std::int64_t>(count);
    block.tableShown = count;
    AddMetricsIfAsked(block, options);
    if (options.top) block.tableShown = std::min(*options.top, count);
    return;
  }
  if (options.lemmas) {
    // Grouped from the table's own words, without a copy of each.
    GroupList(block, options);
    if (block.lemmaListed) {
      const std::size_t count = block.lemmaList.size();
      block.figures[kDistinctWordsFigure] = static_cast<std::int64_t>(count);
      block.tableShown = count;
      AddMetricsIfAsked(block, options);
      if (options.top) block.tableShown = std::min(*options.top, count);
      return;
    }
  } else {
    if (block.merged) {
      block.frequency = block.merged->Take();
      block.merged.reset();
    }
    if (block.table) {
      ForEachListed(block, [&block](std::u16string_view word, std::int64_t count) {
        block.frequency.push_back({std::u16string(word), count});
      });
      block.table.reset();
    }
  }
  if (options.stem) {
    GroupList(block, options);  // ordered as below
  } else if (!options.lemmas) {
    std::stable_sort(block.frequency.begin(), block.frequency.end(),
                     [](const CountedWord& a, const CountedWord& b) { return a.count > b.count; });
  }
  block.figures[kDistinctWordsFigure] = static_cast<std::int64_t>(block.frequency.size());
  AddMetricsIfAsked(block, options);
  if (options.top && *options.top < block.frequency.size()) {
    block.frequency.resize(*options.top);
    if (!block.forms.empty()) block.forms.resize(*options.top);
    if (!block.unknown.empty()) block.unknown.resize(*options.top);
  }
}

}  // namespace

}  // namespace glossomat::cli
