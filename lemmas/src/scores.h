// The rule's scores, shared by the lemmatizer and the grouping of a list:
// each candidate of a form gains the form's count divided by the number of
// candidates, and the candidate that is the form itself its whole count.
#pragma once

#include <algorithm>
#include <cstdint>

#include "glossomat/lemmas/lemma_table.h"
#include "table_layout.h"

namespace glossomat::lemmas::detail {

// Scores are kept in units of 1/kScoreUnit, a multiple of every possible
// number of candidates, so that shares add exactly and ties are true ties.
inline constexpr std::int64_t kScoreUnit = 27720;  // the least common multiple of 1..12
static_assert(kMostCandidates == 12);

// What a form of `count` occurrences adds to one of its candidates.
inline std::int64_t ShareOf(const Candidates& candidates, std::uint32_t index, std::int64_t count) {
  return count * (kScoreUnit / candidates.count) +
         (index == candidates.itself ? count * kScoreUnit : 0);
}

inline void AddScores(std::int64_t* scores, const Candidates& candidates, std::int64_t count) {
  for (std::uint32_t i = 0; i < candidates.count; ++i)
    scores[candidates[i]] += ShareOf(candidates, i, count);
}

// The candidate of highest score; on a tie the form itself if it is among
// them, else the dictionary's first. candidates.count > 0.
inline std::uint32_t ChooseBy(const std::int64_t* scores, const Candidates& candidates) {
  if (candidates.count == 1) return candidates[0];
  std::int64_t best = scores[candidates[0]];
  for (std::uint32_t i = 1; i < candidates.count; ++i) best = std::max(best, scores[candidates[i]]);
  if (candidates.itself != Candidates::kNone && scores[candidates[candidates.itself]] == best)
    return candidates[candidates.itself];
  for (std::uint32_t i = 0;; ++i)
    if (scores[candidates[i]] == best) return candidates[i];
}

}  // namespace glossomat::lemmas::detail
