#include "glossomat/concordance/word_pattern.h"

#include "glossomat/engine/case_folding.h"

namespace glossomat::concordance {

WordPattern::WordPattern(std::u16string_view pattern) {
  folded_.reserve(pattern.size());
  for (const char16_t c : pattern) {
    // "**" matches what "*" does; one is kept, so that matching never
    // tries the same run twice.
    if (c == u'*' && !folded_.empty() && folded_.back() == u'*') continue;
    folded_.push_back(FoldRuEn(c));
  }
}

bool WordPattern::HasWildcards() const {
  return folded_.find_first_of(u"*?") != std::u16string::npos;
}

bool WordPattern::Matches(std::u16string_view word) const {
  // The greedy walk with one remembered star: on a mismatch the last star
  // takes one more letter and the rest is tried again. No backtracking past
  // that star is ever needed, so the walk is linear in practice and never
  // worse than the pattern's length times the word's.
  const std::u16string_view pattern = folded_;
  std::size_t p = 0;
  std::size_t w = 0;
  std::size_t starAt = std::u16string_view::npos;
  std::size_t starWord = 0;
  while (w < word.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == word[w])) {
      ++p;
      ++w;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starAt = p++;
      starWord = w;
    } else if (starAt != std::u16string_view::npos) {
      p = starAt + 1;
      w = ++starWord;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

std::vector<bool> FormsMatching(const TextWords& words, const WordPattern& pattern) {
  std::vector<bool> chosen(words.FormCount(), false);
  if (!pattern.HasWildcards()) {
    const FormId form = words.Find(pattern.Folded());
    if (form < chosen.size()) chosen[form] = true;
    return chosen;
  }
  for (FormId form = 0; form < words.FormCount(); ++form) {
    chosen[form] = pattern.Matches(words.Form(form));
  }
  return chosen;
}

std::vector<bool> FormsOfLemmasMatching(const TextWords& words, const WordPattern& pattern,
                                        const LemmaOf& lemmaOf) {
  std::vector<bool> chosen(words.FormCount(), false);
  for (FormId form = 0; form < words.FormCount(); ++form) {
    const std::u16string lemma = lemmaOf(words.Form(form));
    chosen[form] = pattern.Matches(lemma.empty() ? std::u16string(words.Form(form)) : lemma);
  }
  return chosen;
}

}  // namespace glossomat::concordance
