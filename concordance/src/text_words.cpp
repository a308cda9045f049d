#include "glossomat/concordance/text_words.h"

#include "glossomat/phrases/text_words.h"

namespace glossomat::concordance {
namespace {

// FNV-1a over the folded units: a text's million words are looked up in a
// table of their own, and this is all a lookup hashes.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
constexpr std::size_t kFirstSlots = 1024;
constexpr std::size_t kAverageWordUnits = 6;  // a guess of words from the text's length

std::uint64_t HashOf(std::u16string_view folded) {
  std::uint64_t hash = kFnvOffset;
  for (const char16_t c : folded) hash = (hash ^ c) * kFnvPrime;
  return hash;
}

}  // namespace

TextWords::TextWords(std::u16string_view text) : formStarts_{0}, slots_(kFirstSlots, kEmpty) {
  words_.reserve(text.size() / kAverageWordUnits);
  // Cut and folded by the phrases' cutter, which cuts as the analysis does:
  // one rule of what a word is for the figures, the phrases and here.
  const auto take = [this](const phrases::TextWord& word) {
    const std::uint64_t hash = HashOf(word.folded);
    const std::size_t slot = SlotOf(word.folded, hash);
    const FormId form = slots_[slot] != kEmpty ? slots_[slot] : Add(word.folded, hash);
    ++frequencies_[form];
    // Folding keeps the length: the word stands in as many units as its form.
    words_.push_back({static_cast<std::int32_t>(word.offset),
                      static_cast<std::int32_t>(word.folded.size()), form});
  };
  phrases::TextWords cut;
  cut.Feed(text, take);
  cut.Finish(take);
}

std::size_t TextWords::SlotOf(std::u16string_view folded, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
    const FormId form = slots_[slot];
    if (form == kEmpty || (hashes_[form] == hash && Form(form) == folded)) return slot;
  }
}

FormId TextWords::Add(std::u16string_view folded, std::uint64_t hash) {
  const auto form = static_cast<FormId>(frequencies_.size());
  store_.append(folded);
  formStarts_.push_back(store_.size());
  frequencies_.push_back(0);
  hashes_.push_back(hash);
  // At most half full, so that probes stay short.
  if (2 * frequencies_.size() > slots_.size()) Grow(form);
  Place(form);
  return form;
}

void TextWords::Place(FormId form) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(hashes_[form]) & mask;
  while (slots_[slot] != kEmpty) slot = (slot + 1) & mask;
  slots_[slot] = form;
}

void TextWords::Grow(FormId placed) {
  slots_.assign(slots_.size() * 2, kEmpty);
  for (FormId form = 0; form < placed; ++form) Place(form);
}

FormId TextWords::Find(std::u16string_view folded) const {
  const FormId form = slots_[SlotOf(folded, HashOf(folded))];
  return form == kEmpty ? static_cast<FormId>(FormCount()) : form;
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
