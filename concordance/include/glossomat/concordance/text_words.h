// The words of a text in their order, each with where it stands and its
// folded form, the forms numbered once each with their counts. Words are
// cut and folded by the phrases' cutter (glossomat/phrases/text_words.h),
// which cuts and folds as the analysis does, stop words included, so that
// the figures' words, the phrases' and the concordance's are the same.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // Reads the words of `text`, which need not outlive this: only positions
  // and folded forms are kept.
  explicit TextWords(std::u16string_view text);

  std::size_t Count() const { return words_.size(); }
  const TextWord& At(std::size_t i) const { return words_[i]; }
  const std::vector<TextWord>& All() const { return words_; }

  std::size_t FormCount() const { return frequencies_.size(); }
  std::u16string_view Form(FormId form) const {
    return std::u16string_view(store_).substr(formStarts_[form],
                                              formStarts_[form + 1] - formStarts_[form]);
  }
  std::int32_t Frequency(FormId form) const { return frequencies_[form]; }
  // The number of a folded form, or FormCount() when the text lacks it.
  FormId Find(std::u16string_view folded) const;

 private:
  static constexpr FormId kEmpty = 0xFFFFFFFF;

  // The slot of `folded` (with hash `hash`): the form's, or the empty one
  // where it would go.
  std::size_t SlotOf(std::u16string_view folded, std::uint64_t hash) const;
  // Stores a new form.
  FormId Add(std::u16string_view folded, std::uint64_t hash);
  // Puts a form in the first empty slot from its hash's.
  void Place(FormId form);
  // Doubles the slots and places again the forms before `placed`.
  void Grow(FormId placed);

  std::vector<TextWord> words_;
  std::u16string store_;                 // every form's letters, one after another
  std::vector<std::size_t> formStarts_;  // where each form starts in store_, and the end
  std::vector<std::int32_t> frequencies_;
  std::vector<std::uint64_t> hashes_;  // of each form, so that growing hashes nothing again
  std::vector<FormId> slots_;          // open addressing, a power of two long
};

// The word indices (into `words`) of every occurrence of the forms marked
// in `chosen` (indexed by FormId), in text order.
std::vector<std::uint32_t> OccurrencesOf(const TextWords& words, const std::vector<bool>& chosen);

}  // namespace glossomat::concordance
