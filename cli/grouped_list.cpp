#include "grouped_list.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "glossomat/lemmas/lemma_totals.h"
#include "glossomat/lemmas/lemmatizer.h"
#include "glossomat/wordforms/word_form_groups.h"
#include "thread_count.h"

namespace glossomat::cli {

namespace {

// A list of groups in order of first form, its forms and unknown marks
// beside it when kept; ordered here by count.
struct Groups {
  std::vector<CountedWord> entries;
  std::vector<std::vector<CountedWord>> forms;
  std::vector<bool> unknown;
};

Groups ByStem(const std::vector<CountedWord>& list, bool listForms) {
  Groups groups;
  if (!listForms) {
    groups.entries = GroupWordForms(list);
    return groups;
  }
  WordFormGrouping grouping = GroupWordFormsWithMembers(list);
  groups.entries = std::move(grouping.groups);
  groups.forms.resize(groups.entries.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    groups.forms[grouping.groupOfForm[i]].push_back(list[i]);
  for (std::vector<CountedWord>& forms : groups.forms) {
    std::stable_sort(forms.begin(), forms.end(),
                     [](const CountedWord& a, const CountedWord& b) { return a.count > b.count; });
  }
  return groups;
}

// The groups' order: by count, most first, equal counts in group order
// (the order of first form). Counts are mostly small: those below kSmall
// are placed by counting, the few above sorted.
std::vector<std::uint32_t> ByCount(const LargeVector<lemmas::LemmaGroup>& groups) {
  constexpr std::int64_t kSmall = 4096;
  std::vector<std::uint32_t> perCount(kSmall + 1, 0);
  std::vector<std::pair<std::int64_t, std::uint32_t>> large;
  const auto small = [&](std::size_t i) {
    return groups[i].count >= 0 && groups[i].count < kSmall;
  };
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (small(i))
      ++perCount[static_cast<std::size_t>(kSmall - 1 - groups[i].count) + 1];
    else
      large.emplace_back(-groups[i].count, static_cast<std::uint32_t>(i));
  }
  // The keys are distinct, so a plain sort gives the stable order.
  std::sort(large.begin(), large.end());
  std::vector<std::uint32_t> order(groups.size());
  for (std::size_t i = 0; i < large.size(); ++i) order[i] = large[i].second;
  // perCount[k + 1] counts the groups of count kSmall - 1 - k; as starts.
  perCount[0] = static_cast<std::uint32_t>(large.size());
  for (std::size_t k = 1; k <= kSmall; ++k) perCount[k] += perCount[k - 1];
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (small(i))
      order[perCount[static_cast<std::size_t>(kSmall - 1 - groups[i].count)]++] =
          static_cast<std::uint32_t>(i);
  }
  return order;
}

// Groups by lemma with the forms of each, ordered by count here: the
// entries' texts are made once, in their final order.
Groups ByLemma(std::span<const lemmas::WordCount> words, const lemmas::LemmaTable& table) {
  const lemmas::LemmaGroups grouped = lemmas::GroupByLemma(table, words, true);
  Groups groups;
  const std::vector<std::uint32_t> order = ByCount(grouped.groups);
  groups.entries.reserve(order.size());
  groups.forms.reserve(order.size());
  groups.unknown.reserve(order.size());
  for (const std::uint32_t i : order) {
    const lemmas::LemmaGroup& group = grouped.groups[i];
    groups.entries.push_back({std::u16string(group.lemma), group.count});
    std::vector<CountedWord>& forms = groups.forms.emplace_back();
    for (const std::uint32_t form : grouped.FormsOf(group))
      forms.push_back({std::u16string(words[form].word), words[form].count});
    groups.unknown.push_back(group.unknown);
  }
  return groups;
}

// Without forms, the lemmas in their order go into the block as views; the
// words they view stay with it. A table's words are read where they lie.
// The grouping's threads wait for each other at every step: on a machine
// busy with other work it takes no more of them than there are processors
// free, as the reading of one large text does.
void ListLemmas(Block& block, std::span<const lemmas::WordCount> words,
                const std::shared_ptr<const lemmas::LemmaTable>& table) {
  const unsigned threads = ThreadsForOneText();
  block.lemmaList = block.table ? lemmas::LemmaTotals(*table, *block.table, threads)
                                : lemmas::LemmaTotals(*table, words, threads);
  block.lemmaListed = true;
  block.lemmaTable = table;
}

// The block's list as views: of its table's words in table order (the order
// of first appearance), of a merged list taken into `owned`, or of its
// frequency list.
LargeVector<lemmas::WordCount> ListedWords(Block& block, std::vector<CountedWord>& owned) {
  LargeVector<lemmas::WordCount> words;
  if (block.table) {
    const auto count = static_cast<std::size_t>(block.table->Count());
    words.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const TWordFreqList::Entry entry = block.table->At(i);
      words.push_back({entry.word, entry.count});
    }
    return words;
  }
  if (block.merged) owned = block.merged->Take();
  const std::vector<CountedWord>& list = block.merged ? owned : block.frequency;
  words.reserve(list.size());
  for (const CountedWord& word : list) words.push_back({word.word, word.count});
  return words;
}

}  // namespace

void GroupList(Block& block, const ListOptions& options) {
  Groups groups;
  if (options.lemmas && options.lemmaTable) {
    std::vector<CountedWord> owned;
    if (!options.listForms) {
      const LargeVector<lemmas::WordCount> words =
          block.table ? LargeVector<lemmas::WordCount>() : ListedWords(block, owned);
      ListLemmas(block, words, options.lemmaTable);
      block.merged.reset();
      // The unknown forms' texts stay where they are: in the table, in
      // the merged words taken, or in the list.
      block.viewedForms = block.table ? std::vector<CountedWord>() : std::move(owned);
      if (!block.table && block.viewedForms.empty()) block.viewedForms = std::move(block.frequency);
      block.frequency.clear();
      return;
    }
    groups = ByLemma(ListedWords(block, owned), *options.lemmaTable);
    block.table.reset();
    block.merged.reset();
  } else {
    groups = ByStem(block.frequency, options.listForms);
  }
  block.forms.clear();
  block.unknown.clear();
  if (options.lemmas) {  // already in order
    block.frequency = std::move(groups.entries);
    block.forms = std::move(groups.forms);
    block.unknown = std::move(groups.unknown);
    return;
  }
  const auto byCount = [](const CountedWord& a, const CountedWord& b) { return a.count > b.count; };
  if (groups.forms.empty()) {
    std::stable_sort(groups.entries.begin(), groups.entries.end(), byCount);
    block.frequency = std::move(groups.entries);
    return;
  }
  // The same stable order, carried to the forms and marks beside.
  std::vector<std::size_t> order(groups.entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return byCount(groups.entries[a], groups.entries[b]);
  });
  block.frequency.clear();
  block.frequency.reserve(order.size());
  block.forms.reserve(order.size());
  for (const std::size_t i : order) {
    block.frequency.push_back(std::move(groups.entries[i]));
    block.forms.push_back(std::move(groups.forms[i]));
    if (!groups.unknown.empty()) block.unknown.push_back(groups.unknown[i]);
  }
}

}  // namespace glossomat::cli
