// The concordance of the «В контексте» tab: every occurrence of a set of
// forms as left context, key word and right context. The lines are made only
// when they are shown, so that a word's 100,000 occurrences are listed and
// sorted at once; the contexts are as wide as the pane has room for.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <memory>
#include <vector>

#include "glossomat/concordance/kwic_line.h"
#include "glossomat/concordance/neighbour_sort.h"
#include "glossomat/detail/detail_analysis.h"

class KwicModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kLeft, kKey, kRight, kColumnCount };

  explicit KwicModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  // The occurrences of the forms marked in `chosen` (by FormId), in the
  // order of the sort key in force.
  void SetForms(std::shared_ptr<const DetailAnalysis> analysis, const std::vector<bool>& chosen);
  void SetSortKey(glossomat::concordance::SortKey key);
  glossomat::concordance::SortKey SortKey() const { return sortKey_; }
  // The key word's face: the view's own, bold.
  void SetViewFont(const QFont& font);
  // Characters of context on each side.
  void SetWidth(int characters);
  int Width() const { return width_; }

  glossomat::concordance::KwicLine LineOf(int row) const;
  std::int32_t PositionOf(int row) const;
  std::int32_t LengthOf(int row) const;
  // The longest key of the lines, in characters: the key column's width.
  int LongestKey() const { return longestKey_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const glossomat::concordance::TextWord& WordOf(int row) const;

  std::shared_ptr<const DetailAnalysis> analysis_;
  std::vector<std::uint32_t> lines_;  // word indices, in the order shown
  glossomat::concordance::SortKey sortKey_ = glossomat::concordance::SortKey::kText;
  int width_ = glossomat::concordance::kDefaultContext;
  int longestKey_ = 0;
  QFont keyFont_;
};
