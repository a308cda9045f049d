// The models behind the «Подробный анализ» window's word tables: the words
// with their counts and densities, filtered and sorted off the window's
// thread (RowOrderModel), and the sorting of the concordance's list of them.
#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>
#include <memory>

#include "glossomat/detail/detail_analysis.h"
#include "glossomat/detail/row_order_model.h"

class DetailWordModel : public RowOrderModel {
  Q_OBJECT

 public:
  enum Column { kWord, kCount, kDensity, kColumnCount };

  explicit DetailWordModel(QObject* parent = nullptr) : RowOrderModel(parent) {}
  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  const DetailAnalysis* Analysis() const { return analysis_.get(); }

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 protected:
  QVariant Cell(SourceRef row, int column, int role) const override;

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
};

// The concordance's list of the words, sorted as Russian orders them (ICU's
// collation through QCollator: ё beside е, Latin after Cyrillic) and
// compared on the list's own words and counts: the base class would ask the
// model for a string of each row it looks at, made anew each time. Its
// source is a word model in the list's own order.
class DetailWordFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  DetailWordFilter(DetailWordModel* words, QObject* parent);

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  DetailWordModel* words_;
  QCollator collator_;
};
