// The word list beside the concordance: the words that match the search
// pattern (wildcards as WordPattern takes them), with their counts.
#pragma once

#include <optional>
#include <vector>

#include "detail_models.h"
#include "glossomat/concordance/word_pattern.h"

class PatternWordFilter : public DetailWordFilter {
  Q_OBJECT

 public:
  PatternWordFilter(DetailWordModel* words, QObject* parent);
  // Shows the words `pattern` matches; an empty one shows every word.
  void SetPattern(const QString& pattern);
  // Shows the words marked in `chosen` (by FormId of `words`): a lemma's forms.
  void SetChosenForms(const glossomat::concordance::TextWords* words, std::vector<bool> chosen);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  DetailWordModel* words_;
  std::optional<glossomat::concordance::WordPattern> pattern_;
  const glossomat::concordance::TextWords* formsOf_ =
      nullptr;  // with chosen_, in place of a pattern
  std::vector<bool> chosen_;
};
