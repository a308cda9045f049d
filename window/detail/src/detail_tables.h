// A table view as the «Подробный анализ» window's lists are shown: rows
// chosen whole, one at a time, not edited, of one fixed height.
#pragma once

class QAbstractItemModel;
class QTableView;
class QWidget;

QTableView* MakeDetailTable(QWidget* parent);
// The same for lines in context of `model` (left, the place, right): a
// fixed-width face, no header or grid, the left column `contextWidth`
// characters wide. The widths are set once the model is, which resets them.
QTableView* MakeContextTable(QWidget* parent, QAbstractItemModel* model, int contextWidth);
