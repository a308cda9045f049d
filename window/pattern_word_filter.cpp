/*
 * Narrows the word list to the words that match a pattern. SetPattern replaces the pattern and has
 * the rows tested again; filterAcceptsRow looks each word up by its source row, so rows and word
 * indexes must agree.
 */
#include "pattern_word_filter.h"

PatternWordFilter::PatternWordFilter(DetailWordModel* words, QObject* parent)
    : DetailWordFilter(words, parent), words_(words) {}

void PatternWordFilter::SetPattern(const QString& pattern) {
  if (pattern.isEmpty()) {
    pattern_.reset();
  } else {
    pattern_.emplace(std::u16string_view(reinterpret_cast<const char16_t*>(pattern.utf16()),
                                         static_cast<std::size_t>(pattern.size())));
  }
  invalidateFilter();
}

bool PatternWordFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  // No pattern, which an empty string also means, lets every row through.
  if (!pattern_) return true;
  const DetailAnalysis* analysis = words_->Analysis();
  if (analysis == nullptr || sourceParent.isValid()) return false;
  return pattern_->Matches(analysis->Word(static_cast<std::size_t>(sourceRow)));
}
