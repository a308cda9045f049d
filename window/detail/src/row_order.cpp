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
    if ((ticks_++ & 0x3FFF) == 0 && canceled_()) throw Canceled{};
  }

 private:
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
    std::stable_sort(items.begin(), items.end(), [&](int a, int b) {
      check.Tick();
      return less(b, a);
    });
  }
}

}  // namespace

std::shared_ptr<const std::vector<int>> RowSource::SortedRows(
    int column, Qt::SortOrder order, const std::function<bool()>& canceled) const {
  const int key = column * 2 + (order == Qt::DescendingOrder ? 1 : 0);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (const auto found = sorted_.find(key); found != sorted_.end()) return found->second;
  }
  auto rows = std::make_shared<std::vector<int>>(static_cast<std::size_t>(Rows()));
  std::iota(rows->begin(), rows->end(), 0);
  CancelCheck check(canceled);
  try {
    if (column == 0 && Order() == TextOrder::kRussian) {
      const QCollator collator{QLocale(QLocale::Russian)};
      StableSort(
          *rows, order,
          [&](int a, int b) { return collator.compare(ViewOf(Text(a)), ViewOf(Text(b))) < 0; },
          check);
    } else if (column == 0) {
      StableSort(
          *rows, order, [&](int a, int b) { return Text(a) < Text(b); }, check);
    } else {
      StableSort(
          *rows, order, [&](int a, int b) { return Number(a, column) < Number(b, column); }, check);
    }
  } catch (const Canceled&) {
    return nullptr;
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  return sorted_.emplace(key, std::move(rows)).first->second;
}

std::shared_ptr<const RowOrder> OrderRows(const RowSource& source, const QString& filter,
                                          int column, Qt::SortOrder order,
                                          const std::function<bool()>& canceled) {
  const int count = source.Rows();
  std::shared_ptr<const std::vector<int>> sorted;
  if (column >= 0) {
    sorted = source.SortedRows(column, order, canceled);
    if (!sorted) return nullptr;
  }
  auto made = std::make_shared<RowOrder>();
  made->positionOf.assign(static_cast<std::size_t>(count), -1);
  bool tree = false;
  for (int row = 0; row < count && !tree; ++row) tree = source.Children(row) > 0;
  if (tree) made->childStart.push_back(0);
  CancelCheck check(canceled);
  std::vector<int> children;
  try {
    for (int at = 0; at < count; ++at) {
      check.Tick();
      const int row = sorted ? (*sorted)[static_cast<std::size_t>(at)] : at;
      const bool matches = filter.isEmpty() || Holds(source.Text(row), filter);
      children.clear();
      for (int child = 0; tree && child < source.Children(row); ++child) {
        if (matches || Holds(source.ChildText(row, child), filter)) children.push_back(child);
      }
      if (!matches && children.empty()) continue;
      made->positionOf[static_cast<std::size_t>(row)] = static_cast<int>(made->rows.size());
      made->rows.push_back(row);
      if (!tree) continue;
      if (column == 0) {
        StableSort(
            children, order,
            [&](int a, int b) { return source.ChildText(row, a) < source.ChildText(row, b); },
            check);
      } else if (column > 0) {
        StableSort(
            children, order,
            [&](int a, int b) {
              return source.ChildNumber(row, a, column) < source.ChildNumber(row, b, column);
            },
            check);
      }
      made->children.insert(made->children.end(), children.begin(), children.end());
      made->childStart.push_back(static_cast<std::uint32_t>(made->children.size()));
    }
  } catch (const Canceled&) {
    return nullptr;
  }
  return made;
}
