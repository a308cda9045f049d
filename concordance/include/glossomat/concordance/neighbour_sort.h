// Concordance lines sorted as corpus linguists sort them: by the first,
// second or third word to the left or the right of the key word, then by the
// word after it on the same side (1L, then 2L, then 3L), in the order of
// CollationKey; lines alike in all three stay in text order. A word past
// the text's edge sorts before every word.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "glossomat/concordance/text_words.h"

namespace glossomat::concordance {

enum class SortKey { kText, k1L, k2L, k3L, k1R, k2R, k3R };

// "text", "1L" .. "3R"; nothing for another name.
std::optional<SortKey> SortKeyFromName(std::string_view name);
std::string_view SortKeyName(SortKey key);

// Puts `occurrences` (word indices into `words`, in text order) in the
// order of `key`. Only the neighbours' forms are collated, so that a
// word's 100,000 occurrences sort in milliseconds whatever the vocabulary.
void SortOccurrences(const TextWords& words, SortKey key, std::vector<std::uint32_t>& occurrences);

}  // namespace glossomat::concordance
