// The models behind the «Подробный анализ» window's word tables: the words
// with their counts and densities, sorted and filtered.
#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <memory>

#include "glossomat/detail/detail_analysis.h"

class DetailWordModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kWord, kCount, kDensity, kColumnCount };
  // Numbers to sort by, where the shown text would sort as text.
  static constexpr int kSortRole = Qt::UserRole + 1;

  explicit DetailWordModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  const DetailAnalysis* Analysis() const { return analysis_.get(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
};

// The words sorted and filtered. Words sort as Russian orders them (ICU's
// collation through QCollator: ё beside е, Latin after Cyrillic); rows are
// compared and matched on the list's own words and counts: the base class would ask the model for a
// string of each row it looks at, made anew each time, and copy its filter
// for each row. Without a filter every row is taken as it is.
class DetailWordFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  DetailWordFilter(DetailWordModel* words, QObject* parent);
  // Shows the words that hold `text`, in either case.
  void SetWordFilter(const QString& text);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  DetailWordModel* words_;
  QRegularExpression filter_;  // the base class's, kept for the rows to read
  QCollator collator_;
};
