#include "glossomat/lemmas/lemmatizer.h"
#include "glossomat/base/task_group.h"

#include <algorithm>
#include <thread>

#include "scores.h"
#include "table_layout.h"

namespace glossomat::lemmas {

Lemmatizer::Lemmatizer(const LemmaTable& table) : table_(&table), scores_(table.LemmaCount(), 0) {}

void Lemmatizer::Add(std::u16string_view foldedWord, std::int64_t count) {
  detail::AddScores(scores_.data(), table_->FindFolded(foldedWord), count);
}

void Lemmatizer::Add(const Candidates& candidates, std::int64_t count) {
  detail::AddScores(scores_.data(), candidates, count);
}

std::uint32_t Lemmatizer::Choose(const Candidates& candidates) const {
  return detail::ChooseBy(scores_.data(), candidates);
}

std::uint32_t Lemmatizer::LemmaNumberOf(std::u16string_view foldedWord) const {
  const Candidates candidates = table_->FindFolded(foldedWord);
  return candidates.count == 0 ? Candidates::kNone : Choose(candidates);
}

std::u16string_view Lemmatizer::LemmaOf(std::u16string_view foldedWord) const {
  const std::uint32_t lemma = LemmaNumberOf(foldedWord);
  return lemma == Candidates::kNone ? foldedWord : table_->LemmaText(lemma);
}

bool Lemmatizer::IsKnown(std::u16string_view foldedWord) const {
  return table_->FindFolded(foldedWord).count != 0;
}

namespace {

// Runs work(begin, end) over [0, size) in stretches, one a thread. Threads
// pay only for a long list (a text of a few thousand distinct words is
// done in well under a millisecond).
template <typename Work>
void InStretches(std::size_t size, const Work& work) {
  constexpr std::size_t kWordsPerThread = 32768;
  const std::size_t threads =
      std::min<std::size_t>({size / kWordsPerThread, 4, std::thread::hardware_concurrency()});
  if (threads < 2) {
    work(std::size_t{0}, size);
    return;
  }
  base::TaskGroup workers;
  const std::size_t stretch = (size + threads - 1) / threads;
  for (std::size_t t = 1; t < threads; ++t)
    workers.Run([&work, begin = t * stretch, end = std::min(size, (t + 1) * stretch)] {
      work(begin, end);
    });
  work(std::size_t{0}, stretch);
  workers.Wait();  // rethrows what a stretch threw
}

// Looks the words up, each thread a stretch of them. The table is far
// larger than the caches: the slot of the word kAhead places on is fetched
// while this one is probed, so that the misses overlap.
LargeVector<std::uint32_t> HandlesOf(const LemmaTable& table, std::span<const WordCount> list) {
  LargeVector<std::uint32_t> handles(list.size());
  const auto lookUp = [&](std::size_t begin, std::size_t end) {
    constexpr std::size_t kAhead = 8;
    std::uint64_t ahead[kAhead];
    for (std::size_t i = begin; i < std::min(begin + kAhead, end); ++i) {
      ahead[i % kAhead] = LemmaTable::HashOf(list[i].word);
      table.Prefetch(ahead[i % kAhead]);
    }
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint64_t hash = ahead[i % kAhead];
      if (i + kAhead < end) {
        ahead[i % kAhead] = LemmaTable::HashOf(list[i + kAhead].word);
        table.Prefetch(ahead[i % kAhead]);
      }
      handles[i] = table.FindFoldedHandle(list[i].word, hash);
    }
  };
  InStretches(list.size(), lookUp);
  return handles;
}

// The lemma each form goes to (kNone for a form not in the table), once
// all scores are in: each thread chooses for a stretch of the forms.
LargeVector<std::uint32_t> ChosenLemmas(const LemmaTable& table, const Lemmatizer& lemmatizer,
                                        const LargeVector<std::uint32_t>& handles) {
  LargeVector<std::uint32_t> chosen(handles.size());
  InStretches(handles.size(), [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      chosen[i] = handles[i] == LemmaTable::kNotFound
                      ? Candidates::kNone
                      : lemmatizer.Choose(table.CandidatesOf(handles[i]));
  });
  return chosen;
}

}  // namespace

LemmaGroups GroupByLemma(const LemmaTable& table, std::span<const WordCount> list, bool withForms) {
  constexpr std::uint32_t kNoGroup = 0xFFFFFFFF;
  const LargeVector<std::uint32_t> handles = HandlesOf(table, list);
  Lemmatizer lemmatizer(table);
  for (std::size_t i = 0; i < list.size(); ++i)
    lemmatizer.Add(table.CandidatesOf(handles[i]), list[i].count);
  LemmaGroups grouped;
  grouped.groups.reserve(list.size());
  LargeVector<std::uint32_t> groupOfLemma(table.LemmaCount(), kNoGroup);
  LargeVector<std::uint32_t> groupOfForm(withForms ? list.size() : 0);
  const LargeVector<std::uint32_t> chosen = ChosenLemmas(table, lemmatizer, handles);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto next = static_cast<std::uint32_t>(grouped.groups.size());
    std::uint32_t group = next;
    if (chosen[i] == Candidates::kNone) {
      grouped.groups.push_back({list[i].word, 0, true, 0, 0});
    } else {
      const std::uint32_t lemma = chosen[i];
      if (groupOfLemma[lemma] == kNoGroup) {
        groupOfLemma[lemma] = next;
        grouped.groups.push_back({table.LemmaText(lemma), 0, false, 0, 0});
      }
      group = groupOfLemma[lemma];
    }
    if (withForms) groupOfForm[i] = group;
    grouped.groups[group].count += list[i].count;
    ++grouped.groups[group].formCount;
  }
  std::uint32_t start = 0;
  for (LemmaGroup& group : grouped.groups) {
    group.firstForm = start;
    start += group.formCount;
  }
  if (!withForms) return grouped;
  grouped.forms.resize(list.size());
  LargeVector<std::uint32_t> filled(grouped.groups.size(), 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const LemmaGroup& group = grouped.groups[groupOfForm[i]];
    grouped.forms[group.firstForm + filled[groupOfForm[i]]++] = static_cast<std::uint32_t>(i);
  }
  // Most groups have a few forms: sorted by insertion, which keeps equal
  // counts in list order and needs no buffer.
  for (const LemmaGroup& group : grouped.groups) {
    std::uint32_t* forms = grouped.forms.data() + group.firstForm;
    for (std::uint32_t i = 1; i < group.formCount; ++i) {
      const std::uint32_t form = forms[i];
      std::uint32_t j = i;
      for (; j > 0 && list[forms[j - 1]].count < list[form].count; --j) forms[j] = forms[j - 1];
      forms[j] = form;
    }
  }
  return grouped;
}

}  // namespace glossomat::lemmas
