#include "glossomat/concordance/text_words.h"

#include <unordered_map>

#include "glossomat/case_folding.h"
#include "glossomat/char_classes.h"

namespace glossomat::concordance {

struct TextWords::Index {
  std::unordered_map<std::u16string, FormId> ids;
};

TextWords::TextWords(std::u16string_view text) : index_(std::make_unique<Index>()) {
  std::u16string folded;  // reused: a lookup of a known form allocates nothing
  const std::size_t size = text.size();
  std::size_t at = 0;
  while (at < size) {
    if (!IsLetter(text[at])) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    folded.clear();
    while (at < size && IsLetter(text[at])) folded.push_back(FoldRuEn(text[at++]));
    auto [entry, added] = index_->ids.try_emplace(folded, static_cast<FormId>(forms_.size()));
    if (added) {
      forms_.push_back(&entry->first);
      frequencies_.push_back(0);
    }
    ++frequencies_[entry->second];
    words_.push_back(
        {static_cast<std::int32_t>(start), static_cast<std::int32_t>(at - start), entry->second});
  }
}

TextWords::~TextWords() = default;
TextWords::TextWords(TextWords&&) noexcept = default;
TextWords& TextWords::operator=(TextWords&&) noexcept = default;

FormId TextWords::Find(std::u16string_view folded) const {
  const auto found = index_->ids.find(std::u16string(folded));
  return found == index_->ids.end() ? static_cast<FormId>(forms_.size()) : found->second;
}

std::vector<std::uint32_t> OccurrencesOf(const TextWords& words, const std::vector<bool>& chosen) {
  std::vector<std::uint32_t> found;
  const std::vector<TextWord>& all = words.All();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].form < chosen.size() && chosen[all[i].form]) {
      found.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return found;
}

}  // namespace glossomat::concordance
