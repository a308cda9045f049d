#include "glossomat/lemmas/lemmatizer.h"

#include <algorithm>
#include <thread>

#include "table_layout.h"

namespace glossomat::lemmas {

namespace {

// A form's share of its count is count / (number of candidates); scores are
// kept in units of 1/kScoreUnit, a multiple of every possible number of
// candidates, so that shares add exactly and ties are true ties.
constexpr std::int64_t kScoreUnit = 27720;  // the least common multiple of 1..12
static_assert(detail::kMostCandidates == 12);

void AddScores(std::vector<std::int64_t>& scores, const Candidates& candidates,
               std::int64_t count) {
  if (candidates.count == 0) return;
  const std::int64_t share = count * (kScoreUnit / candidates.count);
  for (std::uint32_t i = 0; i < candidates.count; ++i) scores[candidates[i]] += share;
  if (candidates.itself != Candidates::kNone)
    scores[candidates[candidates.itself]] += count * kScoreUnit;
}

}  // namespace

Lemmatizer::Lemmatizer(const LemmaTable& table) : table_(&table), scores_(table.LemmaCount(), 0) {}

void Lemmatizer::Add(std::u16string_view foldedWord, std::int64_t count) {
  AddScores(scores_, table_->FindFolded(foldedWord), count);
}

void Lemmatizer::Add(const Candidates& candidates, std::int64_t count) {
  AddScores(scores_, candidates, count);
}

std::uint32_t Lemmatizer::Choose(const Candidates& candidates) const {
  if (candidates.count == 1) return candidates[0];
  std::int64_t best = scores_[candidates[0]];
  for (std::uint32_t i = 1; i < candidates.count; ++i)
    best = std::max(best, scores_[candidates[i]]);
  if (candidates.itself != Candidates::kNone && scores_[candidates[candidates.itself]] == best)
    return candidates[candidates.itself];
  for (std::uint32_t i = 0;; ++i)
    if (scores_[candidates[i]] == best) return candidates[i];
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

// Runs job(begin, end) over stretches of [0, size), one thread a stretch.
// Threads pay only for a long list (a text of a few thousand distinct
// words is looked up in well under a millisecond).
template <typename Job>
void InStretches(std::size_t size, const Job& job) {
  constexpr std::size_t kWordsPerThread = 32768;
  const std::size_t threads =
      std::min<std::size_t>({size / kWordsPerThread, 4, std::thread::hardware_concurrency()});
  if (threads < 2) {
    job(std::size_t{0}, size);
    return;
  }
  std::vector<std::thread> workers;
  const std::size_t stretch = (size + threads - 1) / threads;
  for (std::size_t t = 1; t < threads; ++t)
    workers.emplace_back(job, t * stretch, std::min(size, (t + 1) * stretch));
  job(std::size_t{0}, stretch);
  for (std::thread& worker : workers) worker.join();
}

// Looks the words up. The table is far larger than the caches: the slot of
// the word kAhead places on is fetched while this one is probed, so that
// the misses overlap.
std::vector<std::uint32_t> HandlesOf(const LemmaTable& table, std::span<const WordCount> list) {
  std::vector<std::uint32_t> handles(list.size());
  InStretches(list.size(), [&](std::size_t begin, std::size_t end) {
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
  });
  return handles;
}

}  // namespace

LemmaGroups GroupByLemma(const LemmaTable& table, std::span<const WordCount> list, bool withForms) {
  constexpr std::uint32_t kNoGroup = 0xFFFFFFFF;
  // Each form's lemma number (kNone when unknown), in place of its handle,
  // chosen once all the scores are in, in a pass of its own: the grouping
  // pass after it reads one place per form.
  std::vector<std::uint32_t> lemmaOfForm = HandlesOf(table, list);
  Lemmatizer lemmatizer(table);
  for (std::size_t i = 0; i < list.size(); ++i)
    lemmatizer.Add(table.CandidatesOf(lemmaOfForm[i]), list[i].count);
  for (std::size_t i = 0; i < list.size(); ++i) {
    lemmaOfForm[i] = lemmaOfForm[i] == LemmaTable::kNotFound
                         ? Candidates::kNone
                         : lemmatizer.Choose(table.CandidatesOf(lemmaOfForm[i]));
  }
  // Each lemma's group and totals side by side, so that a form touches one
  // place of them, fetched a few forms ahead (the lemmas are scattered over
  // the table's numbers); an unknown form is a group of its own and touches
  // none. The groups' texts and totals are filled in afterwards.
  struct OfLemma {
    std::uint32_t group = kNoGroup;
    std::uint32_t forms = 0;
    std::int64_t count = 0;
  };
  std::vector<OfLemma> ofLemma(table.LemmaCount());
  std::vector<std::uint32_t> lemmaOfGroup;
  lemmaOfGroup.reserve(list.size());
  std::vector<std::uint32_t> groupOfForm(withForms ? list.size() : 0);
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i + kAhead < list.size() && lemmaOfForm[i + kAhead] != Candidates::kNone)
      __builtin_prefetch(&ofLemma[lemmaOfForm[i + kAhead]]);
    const std::uint32_t lemma = lemmaOfForm[i];
    auto group = static_cast<std::uint32_t>(lemmaOfGroup.size());
    if (lemma == Candidates::kNone) {
      lemmaOfGroup.push_back(Candidates::kNone);
    } else {
      OfLemma& of = ofLemma[lemma];
      if (of.group == kNoGroup) {
        of.group = group;
        lemmaOfGroup.push_back(lemma);
      } else {
        group = of.group;
      }
      of.count += list[i].count;
      ++of.forms;
    }
    if (withForms) groupOfForm[i] = group;
  }
  LemmaGroups grouped;
  grouped.groups.resize(lemmaOfGroup.size());
  // An unknown form's group is the form's own: the forms of the groups in
  // turn, unknown ones, are met in list order.
  std::size_t form = 0;
  std::uint32_t start = 0;
  for (std::size_t g = 0; g < lemmaOfGroup.size(); ++g) {
    if (g + kAhead < lemmaOfGroup.size() && lemmaOfGroup[g + kAhead] != Candidates::kNone)
      __builtin_prefetch(&ofLemma[lemmaOfGroup[g + kAhead]]);
    LemmaGroup& group = grouped.groups[g];
    const std::uint32_t lemma = lemmaOfGroup[g];
    if (lemma == Candidates::kNone) {
      while (lemmaOfForm[form] != Candidates::kNone) ++form;
      group = {list[form].word, list[form].count, true, start, 1};
      ++form;
    } else {
      const OfLemma& of = ofLemma[lemma];
      group = {table.LemmaText(lemma), of.count, false, start, of.forms};
    }
    start += group.formCount;
  }
  if (!withForms) return grouped;
  grouped.forms.resize(list.size());
  std::vector<std::uint32_t> filled(grouped.groups.size(), 0);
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
