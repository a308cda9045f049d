// The collocates of a node (one word, or all the forms of a pattern or a
// lemma): every word within `left` words before and `right` words after one
// of the node's occurrences, in the same sentence, with how often it stands
// there and how strongly it is bound to the node, as Church and Hanks (1990)
// score it and corpus tools do:
//
//   E  = f(node) · f(collocate) · span / N
//   MI = log2(O · N / (f(node) · f(collocate) · span)) = log2(O / E)
//   t  = (O − E) / √O
//
// O the co-occurrences counted, f a form's count in the text, N the words
// of the text, span = left + right.
#pragma once

#include <cstdint>
#include <vector>

#include "glossomat/concordance/text_words.h"

namespace glossomat::concordance {

inline constexpr int kDefaultSpan = 5;
inline constexpr int kMinSpan = 1;
inline constexpr int kMaxSpan = 10;
inline constexpr std::int32_t kDefaultMinCount = 2;

struct CollocateOptions {
  int left = kDefaultSpan;
  int right = kDefaultSpan;
  std::int32_t minCount = kDefaultMinCount;  // pairs seen fewer times are left out
};

struct Collocate {
  FormId form;
  std::int32_t observed;   // O
  std::int32_t frequency;  // f(collocate)
  double expected;         // E
  double mi;
  double tScore;
};

// The collocates of the occurrences `node` (word indices, in text order),
// sentences given as the words each holds in order (textmetrics'
// SentenceLengths; words past their sum stand in one last sentence),
// sorted by t-score, then O, both falling, then by form as CollationKey
// orders them.
std::vector<Collocate> CollocatesOf(const TextWords& words,
                                    const std::vector<std::int32_t>& sentenceLengths,
                                    const std::vector<std::uint32_t>& node,
                                    const CollocateOptions& options);

}  // namespace glossomat::concordance
