// The collocates of the «Сочетания» tab: collocate, O, f, MI and t-score,
// sorted by any column through a proxy (numbers by value).
#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "glossomat/concordance/collocates.h"
#include "glossomat/detail/detail_analysis.h"

class CollocatesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kCollocate, kObserved, kFrequency, kMi, kTScore, kColumnCount };
  static constexpr int kSortRole = Qt::UserRole + 1;

  explicit CollocatesModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetCollocates(std::shared_ptr<const DetailAnalysis> analysis,
                     std::vector<glossomat::concordance::Collocate> collocates);
  const std::vector<glossomat::concordance::Collocate>& Collocates() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
  std::vector<glossomat::concordance::Collocate> rows_;
};

// A score as the tables and the command line show it: four decimals.
QString ScoreText(double score);
