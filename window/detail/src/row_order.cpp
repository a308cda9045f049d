/*
 * Works out which rows of a table are shown and in what order. SortedRows turns a column and a
 * direction into a list of row numbers and keeps it in sorted_ under mutex_, so that a later
 * request for the same pair finds it ready. OrderRows walks such a list, an earlier result or the
 * plain source order, leaves out what the filter does not match, and records rows, positions and
 * children. Either one returns null once `canceled` has stopped it; the Canceled exception is
 * caught inside both.
 */
#include "glossomat/detail/row_order.h"

#include <QCollator>
#include <QLocale>
#include <QStringView>
#include <algorithm>
#include <numeric>

namespace {

// Thrown out of a sort when its order is no longer wanted.
struct Canceled {};

// Asks `canceled` first and then once in a while: often enough that a
// stale order stops within a millisecond or so, seldom enough to cost nothing.
class CancelCheck {
 public:
  explicit CancelCheck(const std::function<bool()>& canceled) : canceled_(canceled) {}
  void Tick() {
    // ticks_ starts at 0, so the first call asks; after that calls 16385, 32769 and so on do, when
    // the low 14 bits are 0 again.
    if ((ticks_++ & 0x3FFF) == 0 && canceled_()) throw Canceled{};
  }

 private:
  // Only a reference: the callable has to outlive the check, as the parameters of SortedRows and
  // OrderRows do.
  const std::function<bool()>& canceled_;
  std::uint32_t ticks_ = 0;
};

QStringView ViewOf(std::u16string_view text) {
  return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

bool Holds(std::u16string_view text, const QString& filter) {
  return ViewOf(text).contains(filter, Qt::CaseInsensitive);
}

// Sorts `items` stably by `less`, reversed for a descending order, as a
// QSortFilterProxyModel does (equal items keep their order either way).
template <typename Less>
void StableSort(std::vector<int>& items, Qt::SortOrder order, Less less, CancelCheck& check) {
  if (order == Qt::AscendingOrder) {
    std::stable_sort(items.begin(), items.end(), [&](int a, int b) {
      check.Tick();
      return less(a, b);
    });
  } else {
    // The arguments are swapped instead of the result being reversed, which would reverse equal
    // items too. Values 5, 7, 5 in rows 0, 1, 2 give 1, 0, 2 here; the ascending 0, 2, 1 read
    // backwards would give 1, 2, 0.
    std::stable_sort(items.begin(), items.end(), [&](int a, int b) {
      check.Tick();
      return less(b, a);
    });
  }
}

// The same for a row's few children, which come in ascending order: an
// insertion sort, without the buffer std::stable_sort takes for each of a
// hundred thousand rows.
template <typename Less>
void SmallStableSort(std::vector<int>& items, Qt::SortOrder order, Less less) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    const int item = items[i];
    std::size_t at = i;
    // An equal neighbour stops the walk, since `less` is false for it either way, and so equal
    // children stay in ascending order.
    while (at > 0 &&
           (order == Qt::AscendingOrder ? less(item, items[at - 1]) : less(items[at - 1], item))) {
      items[at] = items[at - 1];
      --at;
    }
    items[at] = item;
  }
}

}  // namespace

std::shared_ptr<const std::vector<int>> RowSource::SortedRows(
    int column, Qt::SortOrder order, const std::function<bool()>& canceled) const {
  // One number for both parts of the request: column 2 gives 4 ascending and 5 descending.
  const int key = column * 2 + (order == Qt::DescendingOrder ? 1 : 0);
  {
    // Held for the lookup only, so a long sort does not block other callers. Two threads may
    // therefore sort the same column at once; emplace below keeps the list that got in first and
    // returns it to both.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (const auto found = sorted_.find(key); found != sorted_.end()) return found->second;
  }
  auto rows = std::make_shared<std::vector<int>>(static_cast<std::size_t>(Rows()));
  std::iota(rows->begin(), rows->end(), 0);
  CancelCheck check(canceled);
  try {
    if (column == 0 && Order() == TextOrder::kRussian) {
      // A key per row made once, compared byte by byte: each comparison
      // of the collator's own costs several times a key's.
      const QCollator collator{QLocale(QLocale::Russian)};
      std::vector<QCollatorSortKey> keys;
      keys.reserve(rows->size());
      for (int row = 0; row < Rows(); ++row) {
        check.Tick();
        const std::u16string_view text = Text(row);
        keys.push_back(collator.sortKey(QString(reinterpret_cast<const QChar*>(text.data()),
                                                static_cast<qsizetype>(text.size()))));
      }
      StableSort(
          *rows, order,
          [&](int a, int b) {
            // The items being sorted are row numbers, so they index the keys directly, wherever
            // they stand in the list by now.
            return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
          },
          check);
    } else if (column == 0) {
      StableSort(
          *rows, order, [&](int a, int b) { return Text(a) < Text(b); }, check);
    } else {
      StableSort(
          *rows, order, [&](int a, int b) { return Number(a, column) < Number(b, column); }, check);
    }
  } catch (const Canceled&) {
    // The exception leaves `rows` partly ordered, so the list is dropped here and does not reach
    // sorted_.
    return nullptr;
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  return sorted_.emplace(key, std::move(rows)).first->second;
}

std::shared_ptr<const RowOrder> OrderRows(const RowSource& source, const QString& filter,
                                          int column, Qt::SortOrder order,
                                          const std::function<bool()>& canceled,
                                          std::shared_ptr<const RowOrder> within) {
  std::shared_ptr<const std::vector<int>> sorted;
  if (within) {
    // Shares ownership of the whole earlier result while pointing at its rows: nothing is copied,
    // and they live as long as `sorted` does.
    sorted = std::shared_ptr<const std::vector<int>>(within, &within->rows);
  } else if (column >= 0) {
    sorted = source.SortedRows(column, order, canceled);
    if (!sorted) return nullptr;
  }
  const int count = source.Rows();
  const int looked = sorted ? static_cast<int>(sorted->size()) : count;
  auto made = std::make_shared<RowOrder>();
  // -1 stands for a row that is not shown; the shown ones get their place in the loop below.
  made->positionOf.assign(static_cast<std::size_t>(count), -1);
  bool tree = false;
  for (int row = 0; row < count && !tree; ++row) tree = source.Children(row) > 0;
  // The children of shown row i lie from childStart[i] up to childStart[i + 1], which needs this
  // leading 0: rows with 2, 0 and 3 children give 0, 2, 2, 5. A table without children leaves the
  // list empty.
  if (tree) made->childStart.push_back(0);
  CancelCheck check(canceled);
  std::vector<int> children;
  try {
    for (int at = 0; at < looked; ++at) {
      check.Tick();
      const int row = sorted ? (*sorted)[static_cast<std::size_t>(at)] : at;
      const bool matches = filter.isEmpty() || Holds(source.Text(row), filter);
      children.clear();
      for (int child = 0; tree && child < source.Children(row); ++child) {
        // A row that matches by its own text keeps all its children. Otherwise only the matching
        // children stay, and one of them is enough to show the row.
        if (matches || Holds(source.ChildText(row, child), filter)) children.push_back(child);
      }
      if (!matches && children.empty()) continue;
      made->positionOf[static_cast<std::size_t>(row)] = static_cast<int>(made->rows.size());
      made->rows.push_back(row);
      if (!tree) continue;
      // With a negative column neither branch runs, and the children stay in the source's order.
      if (column == 0) {
        SmallStableSort(children, order, [&](int a, int b) {
          return source.ChildText(row, a) < source.ChildText(row, b);
        });
      } else if (column > 0) {
        SmallStableSort(children, order, [&](int a, int b) {
          return source.ChildNumber(row, a, column) < source.ChildNumber(row, b, column);
        });
      }
      made->children.insert(made->children.end(), children.begin(), children.end());
      made->childStart.push_back(static_cast<std::uint32_t>(made->children.size()));
    }
  } catch (const Canceled&) {
    return nullptr;
  }
  return made;
}
