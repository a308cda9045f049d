/*
 * Puts the occurrences of a concordance in order, either by their place in the text or by the
 * words beside them. For neighbours, SortOccurrences looks up three words per line, starting at
 * the chosen one and moving away from the key word. It gives each distinct form met a rank by its
 * collation key, then sorts the lines by those ranks, so a collation key is made once per form
 * rather than at each comparison.
 */
#include "glossomat/concordance/neighbour_sort.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>

#include "glossomat/concordance/collation_key.h"

namespace glossomat::concordance {
namespace {

constexpr std::size_t kLevels = 3;  // the key's word and the two after it
// Below the ranks of real words, which start at 1, so a line that runs out of text sorts ahead of
// one that has a word there.
constexpr std::uint32_t kPastEdge = 0;

struct Names {
  SortKey key;
  std::string_view name;
};
constexpr std::array<Names, 7> kNames = {{{SortKey::kText, "text"},
                                          {SortKey::k1L, "1L"},
                                          {SortKey::k2L, "2L"},
                                          {SortKey::k3L, "3L"},
                                          {SortKey::k1R, "1R"},
                                          {SortKey::k2R, "2R"},
                                          {SortKey::k3R, "3R"}}};

// How far from the key word the sort starts, and to which side.
std::pair<int, int> FirstStepOf(SortKey key) {
  switch (key) {
    case SortKey::k1L:
      return {1, -1};
    case SortKey::k2L:
      return {2, -1};
    case SortKey::k3L:
      return {3, -1};
    case SortKey::k1R:
      return {1, 1};
    case SortKey::k2R:
      return {2, 1};
    case SortKey::k3R:
      return {3, 1};
    case SortKey::kText:
      break;
  }
  return {0, 0};
}

}  // namespace

// The match is exact, case included: "1l" finds nothing.
std::optional<SortKey> SortKeyFromName(std::string_view name) {
  for (const Names& entry : kNames) {
    if (entry.name == name) return entry.key;
  }
  return std::nullopt;
}

std::string_view SortKeyName(SortKey key) {
  for (const Names& entry : kNames) {
    if (entry.key == key) return entry.name;
  }
  return {};
}

// Occurrences are word indexes, reordered in place.
void SortOccurrences(const TextWords& words, SortKey key, std::vector<std::uint32_t>& occurrences) {
  if (key == SortKey::kText) {
    std::sort(occurrences.begin(), occurrences.end());
    return;
  }
  const auto [distance, side] = FirstStepOf(key);
  const auto count = static_cast<std::int64_t>(words.Count());
  // The forms of each line's sorting words, FormCount() past the edge.
  const auto pastEdge = static_cast<FormId>(words.FormCount());
  std::vector<std::array<FormId, kLevels>> levels(occurrences.size());
  std::vector<FormId> seen;
  for (std::size_t line = 0; line < occurrences.size(); ++line) {
    for (std::size_t level = 0; level < kLevels; ++level) {
      // Signed, since the step may lead before the first word: 2L at word 10 reads words 8, 7 and
      // 6, but at word 1 it reads -1, -2 and -3, all past the edge.
      const std::int64_t at = static_cast<std::int64_t>(occurrences[line]) +
                              side * (distance + static_cast<std::int64_t>(level));
      const FormId form =
          at < 0 || at >= count ? pastEdge : words.At(static_cast<std::size_t>(at)).form;
      levels[line][level] = form;
      if (form != pastEdge) seen.push_back(form);
    }
  }
  // Ranks of the forms met, in collation order; equal keys share a rank.
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  std::vector<std::pair<std::u16string, FormId>> keyed;
  keyed.reserve(seen.size());
  for (const FormId form : seen) keyed.emplace_back(CollationKey(words.Form(form)), form);
  // Pairs compare by key first, which brings equal keys together; the loop below relies on that,
  // as it compares only adjacent entries.
  std::sort(keyed.begin(), keyed.end());
  std::unordered_map<FormId, std::uint32_t> rank;
  rank.reserve(keyed.size());
  std::uint32_t next = kPastEdge;
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    // Keys a, a, b get ranks 1, 1, 2.
    if (i == 0 || keyed[i].first != keyed[i - 1].first) ++next;
    rank.emplace(keyed[i].second, next);
  }
  struct Line {
    std::array<std::uint32_t, kLevels> ranks;
    std::uint32_t word;
  };
  std::vector<Line> lines(occurrences.size());
  for (std::size_t line = 0; line < occurrences.size(); ++line) {
    for (std::size_t level = 0; level < kLevels; ++level) {
      const FormId form = levels[line][level];
      lines[line].ranks[level] = form == pastEdge ? kPastEdge : rank.at(form);
    }
    lines[line].word = occurrences[line];
  }
  // Ranks compare from the nearest chosen word outwards, {1, 2, 0} before {1, 3, 1}. Lines with
  // equal ranks keep text order through the word index, which std::sort alone would not promise.
  std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    return a.ranks != b.ranks ? a.ranks < b.ranks : a.word < b.word;
  });
  for (std::size_t line = 0; line < lines.size(); ++line) occurrences[line] = lines[line].word;
}

}  // namespace glossomat::concordance
