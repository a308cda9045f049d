// The order a sortable, filterable table of the «Подробный анализ» window
// shows its rows in, made from the rows' own texts and numbers on any
// thread: a table of 248 k words filtered or sorted on the window's thread
// kept it from answering for a quarter of a second.
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

// How the first column's texts compare.
enum class TextOrder {
  kCodeUnits,  // code unit by code unit, as QString compares
  kRussian,    // as Russian orders them (ICU's collation: ё beside е, Latin after Cyrillic)
};

// The rows of a table as a worker reads them: a source holds the data it
// reads (shared and never changed), never the model, so that it outlives a
// model given new data while a worker still orders the old. Column 0 is a
// text, the others numbers. A tree's rows open to children (a lemma's forms).
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int Rows() const = 0;
  // What the filter looks in and column 0 sorts by.
  virtual std::u16string_view Text(int row) const = 0;
  // What a column past the first sorts by.
  virtual std::int64_t Number(int row, int column) const = 0;
  virtual TextOrder Order() const { return TextOrder::kCodeUnits; }
  virtual int Children(int /*row*/) const { return 0; }
  virtual std::u16string_view ChildText(int /*row*/, int /*child*/) const { return {}; }
  virtual std::int64_t ChildNumber(int /*row*/, int /*child*/, int /*column*/) const { return 0; }
  // A top row's cell as a copy or a file holds it: numbers as a spreadsheet
  // reads them (no group spaces, the decimal point given).
  virtual QString FileCell(int row, int column, QChar decimalPoint) const = 0;

  // Every row sorted by a column (stable: equal rows keep their order), made
  // once for the source and kept, so that each letter typed into the filter
  // only filters it. Null when `canceled` said so meanwhile.
  std::shared_ptr<const std::vector<int>> SortedRows(int column, Qt::SortOrder order,
                                                     const std::function<bool()>& canceled) const;

 private:
  mutable std::mutex mutex_;
  mutable std::map<int, std::shared_ptr<const std::vector<int>>> sorted_;
};

// The rows shown, in their order. For a tree, the children shown of the
// shown row i are children[childStart[i] .. childStart[i + 1]).
struct RowOrder {
  std::vector<int> rows;
  std::vector<int> positionOf;  // by source row: where it is shown, -1 when it is not
  std::vector<std::uint32_t> childStart;
  std::vector<int> children;
};

// The rows whose text holds `filter` (in either case; empty: every row),
// sorted by `column` (-1: the source's own order). A tree's row is shown
// when it or one of its children matches, opening to all its children when
// it matches itself, else to those that match; children sort as the rows
// do. Null when `canceled` said so meanwhile. Given `within`, an order of
// the same sort whose filter the new one holds (a letter typed on), only
// its rows are looked at.
std::shared_ptr<const RowOrder> OrderRows(const RowSource& source, const QString& filter,
                                          int column, Qt::SortOrder order,
                                          const std::function<bool()>& canceled,
                                          std::shared_ptr<const RowOrder> within = nullptr);
