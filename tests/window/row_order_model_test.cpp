// The order the «Подробный анализ» window's tables show their rows in
// (filter, sort, a tree's children) and the model that makes it on a
// worker: the old order shown until the new one comes, a stale order
// dropped, the chosen rows following their rows.
#include <gtest/gtest.h>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "glossomat/detail/row_order.h"
#include "glossomat/detail/row_order_model.h"

namespace {

// Checks how a filter and a sort turn a table's rows into an order, first as a plain function,
// then through the item model that runs it on a worker. An order moves no data: it lists row
// numbers of an immutable source, with the inverse positions and, for a tree, ranges of child
// numbers. The small source and model below serve five words or three lemmas, so the expected
// orders can be worked out by hand. A model test asks for an order and then runs the event loop
// until it is shown; before that the old rows must still stand.
struct Row {
  std::u16string text;
  std::int64_t count;
  std::vector<std::pair<std::u16string, std::int64_t>> children;
};

// A source held in memory. The texts are handed out as views into its own rows, so it must outlive
// whoever reads them; the models share ownership of it for that reason. The numbers ignore the
// column asked for, as there is only one column of counts.
class TestSource : public RowSource {
 public:
  TestSource(std::vector<Row> rows, TextOrder order) : rows_(std::move(rows)), order_(order) {}
  int Rows() const override { return static_cast<int>(rows_.size()); }
  std::u16string_view Text(int row) const override { return rows_[At(row)].text; }
  std::int64_t Number(int row, int) const override { return rows_[At(row)].count; }
  TextOrder Order() const override { return order_; }
  int Children(int row) const override { return static_cast<int>(rows_[At(row)].children.size()); }
  std::u16string_view ChildText(int row, int child) const override {
    return rows_[At(row)].children[At(child)].first;
  }
  std::int64_t ChildNumber(int row, int child, int) const override {
    return rows_[At(row)].children[At(child)].second;
  }
  // The separator is ignored, since the counts are whole numbers.
  QString FileCell(int row, int column, QChar) const override {
    return column == 0 ? QString::fromStdU16String(rows_[At(row)].text)
                       : QString::number(rows_[At(row)].count);
  }

 private:
  static std::size_t At(int i) { return static_cast<std::size_t>(i); }
  std::vector<Row> rows_;
  TextOrder order_;
};

// The least a table needs on top of the base: two columns, their headers and the cells. The base
// turns a shown position into a source row before it asks for a cell, so nothing here knows of
// filters or sorts.
class TestModel : public RowOrderModel {
 public:
  using RowOrderModel::SetSource;
  int columnCount(const QModelIndex& = {}) const override { return 2; }
  QVariant headerData(int section, Qt::Orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("Слово") : QStringLiteral("Количество");
  }

 protected:
  QVariant Cell(SourceRef ref, int column, int role) const override {
    if (role != Qt::DisplayRole) return {};
    // The cast holds as long as these tests give the model no source of another type.
    const auto& source = *static_cast<const TestSource*>(Source());
    // A negative child means the row itself; from 0 up it is the child's number within that row of
    // the source, not its place on the screen.
    if (ref.child >= 0) {
      return column == 0
                 ? QString::fromStdU16String(std::u16string(source.ChildText(ref.row, ref.child)))
                 : QVariant(qlonglong{source.ChildNumber(ref.row, ref.child, 1)});
    }
    return column == 0 ? QString::fromStdU16String(std::u16string(source.Text(ref.row)))
                       : QVariant(qlonglong{source.Number(ref.row, 1)});
  }
};

// Five words; ель and кот of one count, Ёлка with a capital.
std::vector<Row> Words() {
  return {{u"дом", 3, {}}, {u"Ёлка", 1, {}}, {u"ель", 2, {}}, {u"кот", 2, {}}, {u"дым", 5, {}}};
}

// Three lemmas with their forms.
std::vector<Row> Lemmas() {
  return {{u"кошка", 4, {{u"кошки", 1}, {u"кошка", 2}, {u"кошкой", 1}}},
          {u"идти", 3, {{u"шёл", 1}, {u"шли", 2}}},
          {u"дом", 5, {{u"дома", 5}}}};
}

QStringList TextsOf(const RowSource& source, const RowOrder& order) {
  QStringList texts;
  for (const int row : order.rows)
    texts << QString::fromStdU16String(std::u16string(source.Text(row)));
  return texts;
}

QStringList Column(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
  QStringList texts;
  for (int row = 0; row < model.rowCount(parent); ++row)
    texts << model.index(row, 0, parent).data().toString();
  return texts;
}

// For the calls that are to run to their end; a null order from them is then a failure.
const auto kNeverCanceled = [] { return false; };

// Column -1 asks for no sort and leaves the source's order. The cases cover the filter and the
// sort apart and then together: «д» leaves «дом» with 3 and «дым» with 5, and descending by count
// puts «дым» first.
TEST(RowOrderTest, FiltersAndSortsTheRows) {
  struct Case {
    const char* what;
    TextOrder textOrder;
    QString filter;
    int column;
    Qt::SortOrder order;
    QStringList expected;
  } cases[] = {
      {"the source's own order",
       TextOrder::kCodeUnits,
       {},
       -1,
       Qt::AscendingOrder,
       {"дом", "Ёлка", "ель", "кот", "дым"}},
      {"a filter in either case", TextOrder::kCodeUnits, "ЁЛ", -1, Qt::AscendingOrder, {"Ёлка"}},
      {"a filter in the middle",
       TextOrder::kCodeUnits,
       "о",
       -1,
       Qt::AscendingOrder,
       {"дом", "кот"}},
      {"a filter nothing holds", TextOrder::kCodeUnits, "ж", -1, Qt::AscendingOrder, {}},
      // Ё (U+0401) before а..я, ё after them; as Russian orders them ё
      // stands by е and к before ь.
      {"code units",
       TextOrder::kCodeUnits,
       {},
       0,
       Qt::AscendingOrder,
       {"Ёлка", "дом", "дым", "ель", "кот"}},
      {"Russian",
       TextOrder::kRussian,
       {},
       0,
       Qt::AscendingOrder,
       {"дом", "дым", "Ёлка", "ель", "кот"}},
      {"Russian, descending",
       TextOrder::kRussian,
       {},
       0,
       Qt::DescendingOrder,
       {"кот", "ель", "Ёлка", "дым", "дом"}},
      // Equal counts keep the source's order both ways.
      {"by count",
       TextOrder::kCodeUnits,
       {},
       1,
       Qt::AscendingOrder,
       {"Ёлка", "ель", "кот", "дом", "дым"}},
      {"by count, descending",
       TextOrder::kCodeUnits,
       {},
       1,
       Qt::DescendingOrder,
       {"дым", "дом", "ель", "кот", "Ёлка"}},
      {"filtered and sorted", TextOrder::kCodeUnits, "д", 1, Qt::DescendingOrder, {"дым", "дом"}},
  };
  for (const Case& c : cases) {
    const TestSource source(Words(), c.textOrder);
    const auto order = OrderRows(source, c.filter, c.column, c.order, kNeverCanceled);
    // A filter that matches nothing still gives an order, only an empty one. Null is kept for a
    // canceled order.
    ASSERT_NE(order, nullptr) << c.what;
    EXPECT_EQ(TextsOf(source, *order), c.expected) << c.what;
    // Every row is where the order says it is, the others nowhere.
    for (int row = 0; row < source.Rows(); ++row) {
      // The two lists must be inverse to each other. With the filter «о» the rows shown are 0 and
      // 3, so row 3, «кот», is at position 1, and rows 1, 2 and 4 have a negative position.
      const int at = order->positionOf[static_cast<std::size_t>(row)];
      if (at >= 0)
        EXPECT_EQ(order->rows[static_cast<std::size_t>(at)], row) << c.what;
      else
        EXPECT_EQ(std::count(order->rows.begin(), order->rows.end(), row), 0) << c.what;
    }
  }
}

// A row that matches by its own text keeps all its children, matching or not; otherwise it is
// shown for the children that match, and with those alone. For «ш» both happen: «кошка» matches
// itself, while «идти» is there for «шли» and «шёл». By code units «шли» comes first, as л
// (U+043B) is before ё (U+0451).
TEST(RowOrderTest, ATreeShowsARowForItselfOrForTheChildrenThatMatch) {
  struct Case {
    const char* what;
    QString filter;
    int column;
    Qt::SortOrder order;
    QStringList rows;
    QStringList firstChildren;
  } cases[] = {
      {"every row and child",
       {},
       -1,
       Qt::AscendingOrder,
       {"кошка", "идти", "дом"},
       {"кошки", "кошка", "кошкой"}},
      {"a row that matches opens to all its children",
       "КОШ",
       -1,
       Qt::AscendingOrder,
       {"кошка"},
       {"кошки", "кошка", "кошкой"}},
      {"else to the children that match", "шл", -1, Qt::AscendingOrder, {"идти"}, {"шли"}},
      {"a child's match shows its row", "дома", -1, Qt::AscendingOrder, {"дом"}, {"дома"}},
      {"children sort as the rows do",
       "кош",
       1,
       Qt::DescendingOrder,
       {"кошка"},
       {"кошка", "кошки", "кошкой"}},
      {"by text, children too", "ш", 0, Qt::AscendingOrder, {"идти", "кошка"}, {"шли", "шёл"}},
  };
  for (const Case& c : cases) {
    const TestSource source(Lemmas(), TextOrder::kCodeUnits);
    const auto order = OrderRows(source, c.filter, c.column, c.order, kNeverCanceled);
    ASSERT_NE(order, nullptr) << c.what;
    EXPECT_EQ(TextsOf(source, *order), c.rows) << c.what;
    ASSERT_FALSE(order->rows.empty()) << c.what;
    QStringList children;
    // The children of all rows shown lie in one list. Those of the row at position p run from
    // childStart[p] up to but not including childStart[p + 1], and each entry is a child's number
    // within its source row, hence the lookup through rows[0].
    for (std::uint32_t at = order->childStart[0]; at < order->childStart[1]; ++at) {
      children << QString::fromStdU16String(
          std::u16string(source.ChildText(order->rows[0], order->children[at])));
    }
    EXPECT_EQ(children, c.firstChildren) << c.what;
  }
}

TEST(RowOrderTest, ACanceledOrderIsNotMade) {
  const TestSource source(Words(), TextOrder::kRussian);
  // Unsorted, by text and by number: cancelling must be noticed on each of these ways, the filter
  // alone included.
  for (const int column : {-1, 0, 1}) {
    EXPECT_EQ(
        OrderRows(source, QStringLiteral("д"), column, Qt::AscendingOrder, [] { return true; }),
        nullptr)
        << column;
  }
}

class RowOrderModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.SetWorkerFrom(0);  // every order made on the worker, however small the table
    model.SetSource(std::make_shared<const TestSource>(Words(), TextOrder::kRussian));
  }
  // Waits for the order asked for.
  bool Ordered(QSignalSpy& spy) { return !model.IsOrdering() || spy.wait(10000); }

  TestModel model;
};

TEST_F(RowOrderModelTest, ShowsTheOldOrderUntilTheNewOneComesInOneStep) {
  struct Case {
    const char* what;
    std::function<void(TestModel&)> act;
    QStringList expected;
  } cases[] = {
      {"a filter", [](TestModel& m) { m.SetFilter(QStringLiteral("д")); }, {"дом", "дым"}},
      {"a sort",
       [](TestModel& m) { m.sort(1, Qt::DescendingOrder); },
       {"дым", "дом", "ель", "кот", "Ёлка"}},
  };
  // Each case takes a model of its own, so the sort does not start from the rows the filter left.
  for (const Case& c : cases) {
    TestModel fresh;
    fresh.SetWorkerFrom(0);
    fresh.SetSource(std::make_shared<const TestSource>(Words(), TextOrder::kRussian));
    const QStringList before = Column(fresh);
    // The spies are made after the source is set, so that only signals of the order asked for are
    // counted.
    QSignalSpy ordered(&fresh, &RowOrderModel::Ordered);
    QSignalSpy layout(&fresh, &QAbstractItemModel::layoutChanged);
    QSignalSpy reset(&fresh, &QAbstractItemModel::modelReset);
    c.act(fresh);
    EXPECT_TRUE(fresh.IsOrdering()) << c.what;
    // The event loop has not run since the request, so even an order already finished on the
    // worker must not show yet.
    EXPECT_EQ(Column(fresh), before) << c.what;
    ASSERT_TRUE(ordered.wait(10000)) << c.what;
    EXPECT_EQ(Column(fresh), c.expected) << c.what;
    // One layout change and no reset: a reset would throw away the selection and the persistent
    // indexes, and a view would lose its place.
    EXPECT_EQ(layout.count(), 1) << c.what;
    EXPECT_EQ(reset.count(), 0) << c.what;
  }
}

TEST_F(RowOrderModelTest, ALetterTypedDropsTheOrderItMadeStale) {
  QSignalSpy ordered(&model, &RowOrderModel::Ordered);
  model.SetFilter(QStringLiteral("д"));
  // Set before the event loop can deliver the first order. Of the two words with «д» only «дым»
  // holds «ды», so the first order, had it been shown, would have left two rows.
  model.SetFilter(QStringLiteral("ды"));
  ASSERT_TRUE(ordered.wait(10000));
  EXPECT_EQ(Column(model), (QStringList{"дым"}));
  // The first order, made before the second, was dropped when it came.
  EXPECT_EQ(ordered.count(), 1);
  EXPECT_FALSE(model.IsOrdering());
}

TEST_F(RowOrderModelTest, NewRowsDropAnOrderOfTheOldAndTakeTheFilter) {
  QSignalSpy ordered(&model, &RowOrderModel::Ordered);
  model.SetFilter(QStringLiteral("к"));
  // For the old rows «к» gives rows 1 and 3, «Ёлка» and «кот». Applied to the new source of two
  // rows, such an order would point past its end, so it must be dropped and the filter run afresh.
  model.SetSource(std::make_shared<const TestSource>(
      std::vector<Row>{{u"кит", 1, {}}, {u"сом", 1, {}}}, TextOrder::kRussian));
  ASSERT_TRUE(ordered.wait(10000));
  EXPECT_EQ(Column(model), (QStringList{"кит"}));
  EXPECT_EQ(ordered.count(), 1);
}

// Each letter typed on looks only at the rows shown; one erased, at all again.
TEST_F(RowOrderModelTest, LettersTypedAndErasedShowWhatTheFilterWouldAtOnce) {
  struct Case {
    const char* what;
    bool tree;
    int column;
    QStringList filters;
  } cases[] = {
      {"typed on", false, -1, {"д", "до"}},
      {"typed on, sorted", false, 1, {"д", "ды", "дым"}},
      {"erased", false, -1, {"до", "д"}},
      {"erased, sorted", false, 0, {"ел", "е"}},
      {"another letter", false, -1, {"до", "ды"}},
      {"a tree typed on", true, 1, {"ш", "шл"}},
      {"a tree erased", true, -1, {"шл", "ш"}},
  };
  for (const Case& c : cases) {
    // Once with everything on the worker and once with the usual threshold, where a table this
    // small is ordered inside the call.
    for (const int workerFrom : {0, RowOrderModel::kWorkerFrom}) {
      const auto source =
          std::make_shared<const TestSource>(c.tree ? Lemmas() : Words(), TextOrder::kRussian);
      TestModel typed;
      typed.SetWorkerFrom(workerFrom);
      typed.SetSource(source);
      // Nothing waits for this sort, so with a threshold of 0 the first filter may come while it
      // is still under way. The result must have both the sort and the filter.
      typed.sort(c.column, Qt::DescendingOrder);
      QSignalSpy ordered(&typed, &RowOrderModel::Ordered);
      for (const QString& filter : c.filters) {
        typed.SetFilter(filter);
        // An order made inside the call sends its signal before a wait could begin, so the wait is
        // only for a model that is still ordering.
        ASSERT_TRUE(!typed.IsOrdering() || ordered.wait(10000)) << c.what;
      }
      // The yardstick is an order made from all rows with the last filter alone. It shows a wrong
      // short cut: after «до» only «дом» is left, and searching just that for «ды» would miss
      // «дым».
      const auto once =
          OrderRows(*source, c.filters.back(), c.column, Qt::DescendingOrder, kNeverCanceled);
      ASSERT_NE(once, nullptr);
      EXPECT_EQ(Column(typed), TextsOf(*source, *once)) << c.what << " " << workerFrom;
      // Flat tables skip this loop. In a tree the right rows could still keep too few children:
      // after «шл» the lemma «идти» shows one form, and going back to «ш» must bring the second
      // one back.
      for (int row = 0; c.tree && row < typed.rowCount(); ++row) {
        EXPECT_EQ(typed.rowCount(typed.index(row, 0)),
                  static_cast<int>(once->childStart[static_cast<std::size_t>(row) + 1] -
                                   once->childStart[static_cast<std::size_t>(row)]))
            << c.what;
      }
    }
  }
}

TEST_F(RowOrderModelTest, TheChosenRowFollowsItsRowAndGoesWhenFilteredOut) {
  QItemSelectionModel chosen(&model);
  const QModelIndex cat = model.index(3, 0);  // кот
  ASSERT_EQ(cat.data().toString(), QStringLiteral("кот"));
  // Whole rows are selected, because selectedRows lists only rows selected in every column.
  chosen.setCurrentIndex(cat, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QSignalSpy ordered(&model, &RowOrderModel::Ordered);
  model.sort(0, Qt::DescendingOrder);
  ASSERT_TRUE(Ordered(ordered));
  // Descending by text puts «кот» first, so the current row must go from 3 to 0 with its word, not
  // stay at 3 on another one.
  EXPECT_EQ(chosen.currentIndex().row(), 0);
  EXPECT_EQ(chosen.currentIndex().data().toString(), QStringLiteral("кот"));
  ASSERT_EQ(chosen.selectedRows().size(), 1);
  EXPECT_EQ(chosen.selectedRows().front().data().toString(), QStringLiteral("кот"));
  model.SetFilter(QStringLiteral("д"));
  ASSERT_TRUE(Ordered(ordered));
  // «кот» has no «д». The choice must become empty and not slide to whichever row took its place.
  EXPECT_FALSE(chosen.currentIndex().isValid());
  EXPECT_TRUE(chosen.selectedRows().isEmpty());
}

TEST_F(RowOrderModelTest, AChildFollowsItsRowInATree) {
  model.SetSource(std::make_shared<const TestSource>(Lemmas(), TextOrder::kCodeUnits));
  // Persistent indexes, since a plain QModelIndex is not updated when the layout changes and would
  // go on naming the old position.
  const QPersistentModelIndex went(model.index(1, 0, model.index(1, 0)));  // шли of идти
  const QPersistentModelIndex lemma(model.index(1, 0));
  ASSERT_EQ(went.data().toString(), QStringLiteral("шли"));
  QSignalSpy ordered(&model, &RowOrderModel::Ordered);
  model.sort(1, Qt::AscendingOrder);  // идти first, шёл before шли
  ASSERT_TRUE(Ordered(ordered));
  EXPECT_EQ(Column(model), (QStringList{"идти", "кошка", "дом"}));
  // By count the lemmas run 3, 4, 5, so «идти» moves from row 1 to row 0. Its child «шли» stays
  // second after «шёл», 1 before 2, yet must now name the moved row as its parent.
  EXPECT_EQ(lemma.row(), 0);
  EXPECT_EQ(went.data().toString(), QStringLiteral("шли"));
  EXPECT_EQ(went.row(), 1);
  EXPECT_EQ(went.parent(), QModelIndex(lemma));
  model.SetFilter(QStringLiteral("шё"));
  ASSERT_TRUE(Ordered(ordered));
  // «шё» matches only «шёл». The form «шли» goes and its index with it, while «идти» stays for the
  // sake of the other child and its index remains valid.
  EXPECT_FALSE(went.isValid());
  EXPECT_EQ(lemma.row(), 0);
  EXPECT_EQ(Column(model, lemma), (QStringList{"шёл"}));
}

TEST_F(RowOrderModelTest, TheGridIsTheTableAsShown) {
  QSignalSpy ordered(&model, &RowOrderModel::Ordered);
  model.sort(1, Qt::DescendingOrder);
  // Asked for while the sort may still be on the worker: the order that comes must carry both, and
  // a single wait covers them.
  model.SetFilter(QStringLiteral("д"));
  ASSERT_TRUE(Ordered(ordered));
  // The columns are given as the user has arranged them, here the count first, and the header, the
  // number flags and the cells must all follow that arrangement. The call returns a maker, and the
  // second pair of brackets runs it to build the grid.
  const TableGrid grid = model.GridMaker({1, 0}, u',', QStringLiteral("слова"))();
  EXPECT_EQ(grid.sheetName, QStringLiteral("слова"));
  EXPECT_EQ(grid.header, (QStringList{"Количество", "Слово"}));
  EXPECT_EQ(grid.numeric, (QList<bool>{true, false}));
  // The rows are those the filter left, in the order shown: «дым» with 5 before «дом» with 3.
  EXPECT_EQ(grid.rows, (QList<QStringList>{{"5", "дым"}, {"3", "дом"}}));
}

}  // namespace
