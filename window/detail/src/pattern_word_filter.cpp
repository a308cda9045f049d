/*
 * Narrows a word list to the words that match a pattern or to a marked set of forms. The two
 * setters exclude each other, each clearing the other's state before it has the rows filtered
 * again. With neither in force every row is accepted.
 */
#include "pattern_word_filter.h"

PatternWordFilter::PatternWordFilter(DetailWordModel* words, QObject* parent)
    : DetailWordFilter(words, parent), words_(words) {}

void PatternWordFilter::SetChosenForms(const glossomat::concordance::TextWords* words,
                                       std::vector<bool> chosen) {
  pattern_.reset();
  // Borrowed, not owned: `words` must live until another call replaces it, as the check of each
  // row reads it.
  formsOf_ = words;
  chosen_ = std::move(chosen);
  invalidateFilter();
}

void PatternWordFilter::SetPattern(const QString& pattern) {
  formsOf_ = nullptr;
  chosen_.clear();
  if (pattern.isEmpty()) {
    pattern_.reset();
  } else {
    pattern_.emplace(std::u16string_view(reinterpret_cast<const char16_t*>(pattern.utf16()),
                                         static_cast<std::size_t>(pattern.size())));
  }
  invalidateFilter();
}

bool PatternWordFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (!pattern_ && formsOf_ == nullptr) return true;
  const DetailAnalysis* analysis = words_->Analysis();
  if (analysis == nullptr || sourceParent.isValid()) return false;
  if (formsOf_ != nullptr) {
    // Rows of the list are not numbered by FormId, so the word's text links the two.
    const glossomat::concordance::FormId form =
        formsOf_->Find(analysis->Word(static_cast<std::size_t>(sourceRow)));
    // The bound is tested first, so an id beyond the marks counts as not chosen.
    return form < chosen_.size() && chosen_[form];
  }
  return pattern_->Matches(analysis->Word(static_cast<std::size_t>(sourceRow)));
}
