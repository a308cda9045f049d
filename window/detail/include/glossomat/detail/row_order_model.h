// What the «Подробный анализ» window's word, lemma and phrase tables share:
// a model that shows its source's rows filtered and sorted in an order
// (RowOrder) made on a worker of its own, and the table as a copy or a file
// holds it. The view shows the old order until the new one is ready, then
// takes it in one step that keeps the chosen and the opened rows where they
// went; a letter typed meanwhile drops the order it makes stale. Small
// tables are ordered at once, on the caller's thread.
#pragma once

#include <QAbstractItemModel>
#include <QFuture>
#include <QThreadPool>
#include <functional>
#include <memory>

#include "glossomat/detail/row_order.h"
#include "glossomat/reports/table_grid_file.h"

class RowOrderModel : public QAbstractItemModel {
  Q_OBJECT
  // For the benchmarks: a paint while it is true shows the old order.
  Q_PROPERTY(bool ordering READ IsOrdering)

 public:
  // Numbers to sort by, where the shown text would sort as text.
  static constexpr int kSortRole = Qt::UserRole + 1;
  // Tables of fewer rows than this are ordered at once.
  static constexpr int kWorkerFrom = 2000;

  explicit RowOrderModel(QObject* parent = nullptr);
  ~RowOrderModel() override;

  // Shows the rows whose text holds `text`, in either case.
  void SetFilter(const QString& text);
  QString Filter() const { return filter_; }
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  int SortColumn() const { return column_; }
  // Whether an order is being made on the worker.
  bool IsOrdering() const { return ordering_; }
  // From how many rows orders are made on the worker (tests ask for 0).
  void SetWorkerFrom(int rows) { workerFrom_ = rows; }

  // A row of the source: a top row, or a child of one (child >= 0).
  struct SourceRef {
    int row = -1;
    int child = -1;
  };
  SourceRef RefOf(const QModelIndex& index) const;
  // The source row of a shown top row (-1 when there is none).
  int SourceRow(int shownRow) const;

  // Makes the table shown, top rows only, on any thread: the columns given
  // with their headers, the cells from the source, which nothing changes.
  std::function<TableGrid()> GridMaker(QList<int> columns, QChar decimalPoint,
                                       QString sheetName) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 signals:
  // A new order is shown.
  void Ordered();

 protected:
  // New data: the rows shown anew in the source's order, then in the
  // filter's and sort's. Null: no rows.
  void SetSource(std::shared_ptr<const RowSource> source);
  const RowSource* Source() const { return source_.get(); }
  virtual QVariant Cell(SourceRef row, int column, int role) const = 0;

 private:
  // Makes the order the filter and sort ask for, at once or on the worker.
  void Reorder();
  // Takes `order`, made for `filter` and the sort, in one step, the
  // persistent indexes (chosen, current and opened rows) moved to where
  // their rows went.
  void Show(std::shared_ptr<const RowOrder> order, const QString& filter, int column,
            Qt::SortOrder sortOrder);
  QModelIndex IndexOf(SourceRef ref, int column) const;
  int ShownChildren(int shownRow) const;
  SourceRef ChildRef(int shownRow, int shownChild) const;

  std::shared_ptr<const RowSource> source_;
  std::shared_ptr<const RowOrder> order_;  // null: the source's own, every row
  // What order_ was made for.
  QString shownFilter_;
  int shownColumn_ = -1;
  Qt::SortOrder shownSortOrder_ = Qt::AscendingOrder;
  QString filter_;
  int column_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  int workerFrom_ = kWorkerFrom;
  bool ordering_ = false;
  int generation_ = 0;  // an order asked for before the latest is dropped
  QFuture<std::shared_ptr<const RowOrder>> pending_;
  QThreadPool worker_;  // one thread: a stale order gives way to the next
};
