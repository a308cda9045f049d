// The concordance's search by lemma: the forms of a text whose dictionary
// word matches a pattern, decided as the lemma library decides them (the
// text's own list settles a form with several candidates).
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "glossomat/concordance/word_pattern.h"
#include "glossomat/detail/detail_analysis.h"

class LemmaForms {
 public:
  // Opens the installed lemma table and scores the analysis's list; nothing,
  // with the reason in `failure`, when the table cannot be used.
  static std::unique_ptr<LemmaForms> Make(const DetailAnalysis& analysis, QString& failure);
  ~LemmaForms();

  // The forms of the text (by FormId) whose lemma the pattern matches; a
  // form the dictionary lacks stands for itself.
  std::vector<bool> FormsOf(const glossomat::concordance::TextWords& words,
                            const glossomat::concordance::WordPattern& pattern) const;

 private:
  struct Parts;
  explicit LemmaForms(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};
