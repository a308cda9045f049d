#include "grouped_list.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "glossomat/lemmas/lemmatizer.h"
#include "glossomat/word_form_groups.h"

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

// Groups by lemma, ordered by count here: the entries' texts are made
// once, in their final order.
Groups ByLemma(std::span<const lemmas::WordCount> words, const lemmas::LemmaTable& table,
               bool listForms) {
  const lemmas::LemmaGroups grouped = lemmas::GroupByLemma(table, words);
  // Ordered by count, equal counts by first form: the keys are distinct,
  // so a plain sort gives the stable order.
  std::vector<std::pair<std::int64_t, std::uint32_t>> order(grouped.groups.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = {-grouped.groups[i].count, static_cast<std::uint32_t>(i)};
  std::sort(order.begin(), order.end());
  Groups groups;
  groups.entries.reserve(order.size());
  for (const auto& [negativeCount, i] : order)
    groups.entries.push_back({std::u16string(grouped.groups[i].lemma), -negativeCount});
  if (!listForms) return groups;
  groups.forms.reserve(order.size());
  groups.unknown.reserve(order.size());
  for (const auto& [negativeCount, i] : order) {
    const lemmas::LemmaGroup& group = grouped.groups[i];
    std::vector<CountedWord>& forms = groups.forms.emplace_back();
    for (const std::uint32_t form : grouped.FormsOf(group))
      forms.push_back({std::u16string(words[form].word), words[form].count});
    groups.unknown.push_back(group.unknown);
  }
  return groups;
}

// The block's list as views: of its table's words in table order (the order
// of first appearance), of a merged list taken into `owned`, or of its
// frequency list.
std::vector<lemmas::WordCount> ListedWords(Block& block, std::vector<CountedWord>& owned) {
  std::vector<lemmas::WordCount> words;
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
    groups = ByLemma(ListedWords(block, owned), *options.lemmaTable, options.listForms);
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
