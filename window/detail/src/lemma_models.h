// The models of the «Подробный анализ» window's words grouped by lemma: one
// row per lemma (lemma, count, density, number of forms) opening to its
// forms with their counts, and the words the dictionary lacks.
#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "glossomat/detail/detail_analysis.h"
#include "glossomat/detail/row_order_model.h"

struct DetailLemmas;

// One row per lemma opening to its forms, filtered and sorted off the
// window's thread (RowOrderModel): a lemma is shown when it or one of its
// forms holds the filter's text, opening to all its forms when it holds it
// itself, else to those that do. Texts sort code unit by code unit, as
// QString compares; a density as its count.
class LemmaTreeModel : public RowOrderModel {
  Q_OBJECT

 public:
  enum Column { kWord, kCount, kDensity, kForms, kColumnCount };

  explicit LemmaTreeModel(QObject* parent = nullptr) : RowOrderModel(parent) {}
  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  const DetailAnalysis* Analysis() const { return analysis_.get(); }
  const DetailLemmas* Lemmas() const;

  // The list indexes of the words a row stands for: a lemma's forms, or the
  // one form of a form's row.
  std::vector<int> WordsOf(const QModelIndex& index) const;

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 protected:
  QVariant Cell(SourceRef row, int column, int role) const override;

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
};

// The words the dictionary lacks, most frequent first: a writer's likely
// typos and names.
class UnknownWordModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kWord, kCount, kColumnCount };

  explicit UnknownWordModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
};
