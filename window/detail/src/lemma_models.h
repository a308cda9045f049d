// The models of the «Подробный анализ» window's words grouped by lemma: one
// row per lemma (lemma, count, density, number of forms) opening to its
// forms with their counts, the tree sorted and filtered, and the words the
// dictionary lacks.
#pragma once

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <memory>
#include <vector>

#include "glossomat/detail/detail_analysis.h"

struct DetailLemmas;

class LemmaTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Column { kWord, kCount, kDensity, kForms, kColumnCount };
  static constexpr int kSortRole = Qt::UserRole + 1;

  explicit LemmaTreeModel(QObject* parent = nullptr) : QAbstractItemModel(parent) {}
  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  const DetailAnalysis* Analysis() const { return analysis_.get(); }
  const DetailLemmas* Lemmas() const;

  // The list indexes of the words a row stands for: a lemma's forms, or the
  // one form of a form's row.
  std::vector<int> WordsOf(const QModelIndex& index) const;
  // The text and count of a row, as the model keeps them.
  std::u16string_view WordOf(const QModelIndex& index) const;
  std::int64_t CountOf(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
};

// The lemmas sorted and filtered: a lemma is shown when it or one of its
// forms holds the filter's text, with all its forms. Rows are compared on
// the model's own texts and counts.
class LemmaTreeFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  LemmaTreeFilter(LemmaTreeModel* lemmas, QObject* parent);
  void SetWordFilter(const QString& text);
  // Whether a row has forms, from the lemmas themselves: a lemma shown
  // shows at least one (all when it matches, else those that match), so
  // its forms need not be filtered to know, as the view asks of every
  // lemma when it is first shown (100,000 lemmas: 94 ms, done so).
  bool hasChildren(const QModelIndex& parent = {}) const override;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  LemmaTreeModel* lemmas_;
  QRegularExpression filter_;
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
