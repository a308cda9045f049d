/*
 * Counts the words around each occurrence of the node, within its sentence, then scores and sorts
 * the forms met. SentenceStarts gives the bounds that clip each window; one pass over the
 * occurrences fills the counts, and only forms seen at least once are scored.
 */
#include "glossomat/concordance/collocates.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "glossomat/concordance/collation_key.h"

namespace glossomat::concordance {
namespace {

// Where each sentence starts, as a word index, and one past the last word.
std::vector<std::uint32_t> SentenceStarts(const std::vector<std::int32_t>& lengths,
                                          std::size_t words) {
  std::vector<std::uint32_t> starts;
  starts.reserve(lengths.size() + 2);
  std::uint64_t at = 0;
  starts.push_back(0);
  for (const std::int32_t length : lengths) {
    at += static_cast<std::uint64_t>(std::max(length, 0));
    // Stops before the closing entry, so that no start reaches past the text: lengths 3 and 4 over
    // 5 words give 0, 3, 5.
    if (at >= words) break;
    starts.push_back(static_cast<std::uint32_t>(at));
  }
  starts.push_back(static_cast<std::uint32_t>(words));
  return starts;
}

}  // namespace

std::vector<Collocate> CollocatesOf(const TextWords& words,
                                    const std::vector<std::int32_t>& sentenceLengths,
                                    const std::vector<std::uint32_t>& node,
                                    const CollocateOptions& options) {
  std::vector<Collocate> found;
  if (node.empty()) return found;
  const std::vector<std::uint32_t> starts = SentenceStarts(sentenceLengths, words.Count());
  std::vector<std::int32_t> observed(words.FormCount(), 0);
  std::vector<FormId> touched;
  std::size_t sentence = 0;  // the node's occurrences come in text order
  // `sentence` only moves forward, so `node` must ascend; the closing entry, past every valid
  // index, ends the inner search.
  for (const std::uint32_t at : node) {
    while (starts[sentence + 1] <= at) ++sentence;
    // Signed, since word 1 with `left` 5 reaches to -4 before it is clipped.
    const std::int64_t first =
        std::max<std::int64_t>(starts[sentence], static_cast<std::int64_t>(at) - options.left);
    const std::int64_t last =
        std::min<std::int64_t>(static_cast<std::int64_t>(starts[sentence + 1]) - 1,
                               static_cast<std::int64_t>(at) + options.right);
    for (std::int64_t j = first; j <= last; ++j) {
      // Only this occurrence is skipped: another of the node's in the window counts as a
      // collocate, and a word near two occurrences counts twice.
      if (j == at) continue;
      const FormId form = words.At(static_cast<std::size_t>(j)).form;
      if (observed[form]++ == 0) touched.push_back(form);
    }
  }
  const double n = static_cast<double>(words.Count());
  const double nodeCount = static_cast<double>(node.size());
  const double span = options.left + options.right;
  for (const FormId form : touched) {
    const std::int32_t o = observed[form];
    if (o < options.minCount) continue;
    const std::int32_t f = words.Frequency(form);
    // The span stays whole even where a sentence cut the window. With 10 occurrences, f = 20, span
    // 10 and 10,000 words, E is 0.2; O = 4 then gives t = 1.9.
    const double expected = nodeCount * f * span / n;
    found.push_back({form, o, f, expected, std::log2(o / expected), (o - expected) / std::sqrt(o)});
  }
  // Keys are built once a form, not at each comparison.
  std::vector<std::pair<Collocate, std::u16string>> keyed;
  keyed.reserve(found.size());
  for (const Collocate& c : found) keyed.emplace_back(c, CollationKey(words.Form(c.form)));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first.tScore != b.first.tScore) return a.first.tScore > b.first.tScore;
    if (a.first.observed != b.first.observed) return a.first.observed > b.first.observed;
    return a.second < b.second;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) found[i] = keyed[i].first;
  return found;
}

}  // namespace glossomat::concordance
