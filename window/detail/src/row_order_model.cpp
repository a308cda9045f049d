/*
 * Presents a RowSource to Qt views as a two-level tree, filtered and sorted without touching the
 * source. SetFilter and sort note the request and call Reorder, which gets a RowOrder either at
 * once or from a worker thread; Show then swaps it in and carries the persistent indexes over. A
 * null order_ means the source's own order, and the shown fields describe the order on display,
 * which may lag behind the one asked for. generation_ grows with each request or new source, so
 * that a late result can be told from the current one.
 */
#include "glossomat/detail/row_order_model.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// A child's index carries its top row's shown row plus one; a top row's, 0.
constexpr quintptr kTopRow = 0;

}  // namespace

RowOrderModel::RowOrderModel(QObject* parent) : QAbstractItemModel(parent) {
  // One thread, so orders run one at a time: a new one starts after the canceled one before it has
  // given up.
  worker_.setMaxThreadCount(1);
}

RowOrderModel::~RowOrderModel() {
  // Canceled first, or the wait below would last until the whole order is made.
  pending_.cancel();
  worker_.waitForDone();
}

void RowOrderModel::SetSource(std::shared_ptr<const RowSource> source) {
  ++generation_;  // an order of the old rows is of no use now
  pending_.cancel();
  // Cleared here because the finished handler of an outdated order returns before it would do so.
  ordering_ = false;
  beginResetModel();
  source_ = std::move(source);
  order_.reset();
  shownFilter_.clear();
  shownColumn_ = -1;
  endResetModel();
  // The filter and the sorting outlive the source. The reset above shows the new rows in their own
  // order until Reorder has applied both.
  if (!filter_.isEmpty() || column_ >= 0) Reorder();
}

void RowOrderModel::SetFilter(const QString& text) {
  if (text == filter_) return;
  filter_ = text;
  Reorder();
}

void RowOrderModel::sort(int column, Qt::SortOrder order) {
  // Without a column the direction has no meaning, so a change of direction alone asks for
  // nothing.
  if (column == column_ && (column < 0 || order == sortOrder_)) return;
  column_ = column;
  sortOrder_ = order;
  Reorder();
}

void RowOrderModel::Reorder() {
  const int generation = ++generation_;
  pending_.cancel();
  ordering_ = false;
  if (!source_) return;
  if (filter_.isEmpty() && column_ < 0) {  // the source's own order, at once
    Show(nullptr, filter_, column_, sortOrder_);
    return;
  }
  // A letter typed on: the rows it shows are among those shown now.
  std::shared_ptr<const RowOrder> within;
  // Any text that contains "окна" also contains "окн", so going from "окн" to "окна" needs only
  // the rows already shown. The column and direction have to be the same too, because the new
  // order takes over the sequence of the old one. The shown fields are compared, not the last
  // request, since order_ was made for them.
  if (order_ && !shownFilter_.isEmpty() && shownColumn_ == column_ &&
      (column_ < 0 || shownSortOrder_ == sortOrder_) &&
      filter_.contains(shownFilter_, Qt::CaseInsensitive)) {
    within = order_;
  }
  if (source_->Rows() < workerFrom_) {
    // The callback never cancels, so the result is not null, which Show would take for the
    // source's own order.
    Show(OrderRows(
             *source_, filter_, column_, sortOrder_, [] { return false; }, within),
         filter_, column_, sortOrder_);
    return;
  }
  ordering_ = true;
  // The task captures its own copies and shared pointers and no `this`: the source and the earlier
  // order stay alive while it reads them, even if the model moves on to others.
  pending_ = QtConcurrent::run(
      &worker_, [source = source_, filter = filter_, column = column_, order = sortOrder_,
                 within](QPromise<std::shared_ptr<const RowOrder>>& promise) {
        std::shared_ptr<const RowOrder> made = OrderRows(
            *source, filter, column, order, [&promise] { return promise.isCanceled(); }, within);
        // A canceled order adds no result; the handler below sees that by resultCount and leaves
        // the display as it is.
        if (made) promise.addResult(std::move(made));
      });
  auto* watcher = new QFutureWatcher<std::shared_ptr<const RowOrder>>(this);
  // Connected before setFuture, so that an order finished very quickly is still reported.
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
    watcher->deleteLater();
    if (generation != generation_) return;  // asked again since
    ordering_ = false;
    const QFuture<std::shared_ptr<const RowOrder>> made = watcher->future();
    // An unchanged generation means that no request came in between, so filter_, column_ and
    // sortOrder_ still hold the values the task was given.
    if (made.resultCount() > 0) Show(made.result(), filter_, column_, sortOrder_);
  });
  watcher->setFuture(pending_);
}

void RowOrderModel::Show(std::shared_ptr<const RowOrder> order, const QString& filter, int column,
                         Qt::SortOrder sortOrder) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
  const QModelIndexList before = persistentIndexList();
  // Persistent indexes hold shown rows, which mean something only under the old order. They are
  // turned into source rows before order_ is replaced and back into shown rows after it; an item
  // that is no longer shown ends up with an invalid index.
  std::vector<SourceRef> refs;
  refs.reserve(static_cast<std::size_t>(before.size()));
  for (const QModelIndex& index : before) refs.push_back(RefOf(index));
  order_ = std::move(order);
  shownFilter_ = filter;
  shownColumn_ = column;
  shownSortOrder_ = sortOrder;
  QModelIndexList after;
  after.reserve(before.size());
  for (qsizetype i = 0; i < before.size(); ++i)
    after.append(IndexOf(refs[static_cast<std::size_t>(i)], before[i].column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
  emit Ordered();
}

int RowOrderModel::SourceRow(int shownRow) const {
  if (!source_ || shownRow < 0) return -1;
  if (!order_) return shownRow < source_->Rows() ? shownRow : -1;
  return shownRow < static_cast<int>(order_->rows.size())
             ? order_->rows[static_cast<std::size_t>(shownRow)]
             : -1;
}

int RowOrderModel::ShownChildren(int shownRow) const {
  if (!order_) return source_->Children(shownRow);
  // No row of this order has children, so there are no bounds to read.
  if (order_->childStart.empty()) return 0;
  const auto at = static_cast<std::size_t>(shownRow);
  // With bounds 0, 2, 2, 5 shown row 2 has 5 - 2 = 3 children. The extra last bound is what makes
  // at + 1 valid for the last row.
  return static_cast<int>(order_->childStart[at + 1] - order_->childStart[at]);
}

RowOrderModel::SourceRef RowOrderModel::ChildRef(int shownRow, int shownChild) const {
  if (!order_) return {shownRow, shownChild};
  const std::size_t at =
      order_->childStart[static_cast<std::size_t>(shownRow)] + static_cast<std::size_t>(shownChild);
  return {order_->rows[static_cast<std::size_t>(shownRow)], order_->children[at]};
}

RowOrderModel::SourceRef RowOrderModel::RefOf(const QModelIndex& index) const {
  if (!source_ || !index.isValid() || index.model() != this) return {};
  if (index.internalId() == kTopRow) return {SourceRow(index.row()), -1};
  return ChildRef(static_cast<int>(index.internalId() - 1), index.row());
}

QModelIndex RowOrderModel::IndexOf(SourceRef ref, int column) const {
  if (!source_ || ref.row < 0) return {};
  const int shown = order_ ? order_->positionOf[static_cast<std::size_t>(ref.row)] : ref.row;
  if (shown < 0) return {};
  if (ref.child < 0) return createIndex(shown, column, kTopRow);
  const int children = ShownChildren(shown);
  // Children have no counterpart of positionOf, so the place is found by a walk over the row's
  // shown children; a child the filter has left out is not found.
  for (int child = 0; child < children; ++child) {
    if (ChildRef(shown, child).child == ref.child)
      return createIndex(child, column, static_cast<quintptr>(shown) + 1);
  }
  return {};
}

QModelIndex RowOrderModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return {};
  if (!parent.isValid()) return createIndex(row, column, kTopRow);
  // The id names a shown row, so it holds for the current order only; after a new one Show has to
  // make the persistent indexes afresh.
  return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex RowOrderModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kTopRow) return {};
  // Column 0, matching rowCount, which gives children to that column alone.
  return createIndex(static_cast<int>(child.internalId() - 1), 0, kTopRow);
}

int RowOrderModel::rowCount(const QModelIndex& parent) const {
  if (!source_) return 0;
  if (!parent.isValid()) return order_ ? static_cast<int>(order_->rows.size()) : source_->Rows();
  if (parent.internalId() != kTopRow || parent.column() != 0) return 0;
  return ShownChildren(parent.row());
}

bool RowOrderModel::hasChildren(const QModelIndex& parent) const {
  return rowCount(parent) > 0;
}

QVariant RowOrderModel::data(const QModelIndex& index, int role) const {
  const SourceRef ref = RefOf(index);
  if (ref.row < 0) return {};
  return Cell(ref, index.column(), role);
}

// Returns a function that builds the grid later from what is on display now. Headers are read here
// because they come from the model, while the cells are read through the captured source and
// order, which a later filter, sort or source does not change. Only top rows are written, not
// their children.
std::function<TableGrid()> RowOrderModel::GridMaker(QList<int> columns, QChar decimalPoint,
                                                    QString sheetName) const {
  TableGrid shape;
  shape.sheetName = std::move(sheetName);
  for (const int column : columns) {
    shape.header.append(headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    shape.numeric.append(column != 0);
  }
  return [shape = std::move(shape), columns = std::move(columns), decimalPoint, source = source_,
          order = order_] {
    TableGrid grid = shape;
    if (!source) return grid;
    const int rows = order ? static_cast<int>(order->rows.size()) : source->Rows();
    grid.rows.reserve(rows);
    for (int shown = 0; shown < rows; ++shown) {
      const int row = order ? order->rows[static_cast<std::size_t>(shown)] : shown;
      QStringList cells;
      cells.reserve(columns.size());
      for (const int column : columns) cells.append(source->FileCell(row, column, decimalPoint));
      grid.rows.append(std::move(cells));
    }
    return grid;
  };
}
