// The words of a text in their order, each with where it stands and its
// folded form, the forms numbered once each with their counts. Words are
// cut and folded as the analysis cuts and folds them (char_classes.h,
// case_folding.h), stop words included, so that the figures' words and the
// concordance's are the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glossomat::concordance {

using FormId = std::uint32_t;

struct TextWord {
  std::int32_t start;   // code units from the text's start
  std::int32_t length;  // in code units
  FormId form;
};

class TextWords {
 public:
  // Reads the words of `text`, which must outlive nothing here: only
  // positions and folded forms are kept.
  explicit TextWords(std::u16string_view text);
  ~TextWords();
  TextWords(TextWords&&) noexcept;
  TextWords& operator=(TextWords&&) noexcept;

  std::size_t Count() const { return words_.size(); }
  const TextWord& At(std::size_t i) const { return words_[i]; }
  const std::vector<TextWord>& All() const { return words_; }

  std::size_t FormCount() const { return forms_.size(); }
  std::u16string_view Form(FormId form) const { return *forms_[form]; }
  std::int32_t Frequency(FormId form) const { return frequencies_[form]; }
  // The number of a folded form, or FormCount() when the text lacks it.
  FormId Find(std::u16string_view folded) const;

 private:
  struct Index;
  std::vector<TextWord> words_;
  std::vector<const std::u16string*> forms_;  // the index's keys, which stay put
  std::vector<std::int32_t> frequencies_;
  std::unique_ptr<Index> index_;
};

// The word indices (into `words`) of every occurrence of the forms marked
// in `chosen` (indexed by FormId), in text order.
std::vector<std::uint32_t> OccurrencesOf(const TextWords& words, const std::vector<bool>& chosen);

}  // namespace glossomat::concordance
