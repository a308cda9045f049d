#include "detail_tables.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QTableView>

QTableView* MakeDetailTable(QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  // Rows of one height: a list of a hundred thousand rows is laid out at once.
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  view->setWordWrap(false);
  return view;
}

QTableView* MakeContextTable(QWidget* parent, QAbstractItemModel* model, int contextWidth) {
  QTableView* view = MakeDetailTable(parent);
  view->setModel(model);
  view->horizontalHeader()->hide();
  view->setShowGrid(false);
  // A fixed-width face, so that the places stand in one column.
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  const int width = view->fontMetrics().horizontalAdvance(QString(contextWidth + 1, u'm'));
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->setColumnWidth(0, width);
  view->setColumnWidth(1, width * 2 / 3);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}
