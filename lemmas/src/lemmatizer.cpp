#include "glossomat/lemmas/lemmatizer.h"

#include <algorithm>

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

LemmaGroups GroupByLemma(const LemmaTable& table, std::span<const WordCount> list) {
  constexpr std::uint32_t kNoGroup = 0xFFFFFFFF;
  // The candidates are looked up once and kept for the second pass: the
  // lookups are most of the work.
  std::vector<Candidates> found(list.size());
  Lemmatizer lemmatizer(table);
  for (std::size_t i = 0; i < list.size(); ++i) {
    found[i] = table.FindFolded(list[i].word);
    lemmatizer.Add(found[i], list[i].count);
  }
  LemmaGroups grouped;
  std::vector<std::uint32_t> groupOfLemma(table.LemmaCount(), kNoGroup);
  std::vector<std::uint32_t> groupOfForm(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto next = static_cast<std::uint32_t>(grouped.groups.size());
    std::uint32_t group = next;
    if (found[i].count == 0) {
      grouped.groups.push_back({list[i].word, 0, true, 0, 0});
    } else {
      const std::uint32_t lemma = lemmatizer.Choose(found[i]);
      if (groupOfLemma[lemma] == kNoGroup) {
        groupOfLemma[lemma] = next;
        grouped.groups.push_back({table.LemmaText(lemma), 0, false, 0, 0});
      }
      group = groupOfLemma[lemma];
    }
    groupOfForm[i] = group;
    grouped.groups[group].count += list[i].count;
    ++grouped.groups[group].formCount;
  }
  std::uint32_t start = 0;
  for (LemmaGroup& group : grouped.groups) {
    group.firstForm = start;
    start += group.formCount;
  }
  grouped.forms.resize(list.size());
  std::vector<std::uint32_t> filled(grouped.groups.size(), 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const LemmaGroup& group = grouped.groups[groupOfForm[i]];
    grouped.forms[group.firstForm + filled[groupOfForm[i]]++] = static_cast<std::uint32_t>(i);
  }
  for (const LemmaGroup& group : grouped.groups) {
    if (group.formCount < 2) continue;
    const auto first = grouped.forms.begin() + group.firstForm;
    std::stable_sort(first, first + group.formCount, [&list](std::uint32_t a, std::uint32_t b) {
      return list[a].count > list[b].count;
    });
  }
  return grouped;
}

}  // namespace glossomat::lemmas
