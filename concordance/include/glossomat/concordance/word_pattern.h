// A pattern over words: letters match themselves in either case, "?" any
// one letter, "*" any run of letters, the empty run too ("окн*", "*ость",
// "?ом"). A word matches when the whole of it does.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/concordance/text_words.h"

namespace glossomat::concordance {

class WordPattern {
 public:
  explicit WordPattern(std::u16string_view pattern);

  // Whether a folded word matches.
  bool Matches(std::u16string_view folded) const;
  bool HasWildcards() const;
  const std::u16string& Folded() const { return folded_; }

 private:
  std::u16string folded_;
};

// The forms of the text that match, marked by FormId.
std::vector<bool> FormsMatching(const TextWords& words, const WordPattern& pattern);

// What a form is a form of: its lemma, folded; empty where none is known.
using LemmaOf = std::function<std::u16string(std::u16string_view folded)>;

// The forms whose lemma matches (a form with no known lemma stands for
// itself), so that a lemma's concordance holds all its forms.
std::vector<bool> FormsOfLemmasMatching(const TextWords& words, const WordPattern& pattern,
                                        const LemmaOf& lemmaOf);

}  // namespace glossomat::concordance
