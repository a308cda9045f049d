// The «Сочетания» tab: the collocates of a word or a pattern within a span
// of words in one sentence, with their counts, MI and t-score; stop words
// shown or hidden, a minimum count, sorted by any column, copied and saved
// as the word table is.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "glossomat/detail/detail_analysis.h"
#include "glossomat/files/file_choosers.h"
#include "glossomat/reports/table_grid_file.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;
class CollocatesModel;

class TableSaver;

class TCollocatesPane : public QWidget {
  Q_OBJECT

 public:
  explicit TCollocatesPane(QWidget* parent);

  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  void SetSaveFileChooser(TableFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
  // The saver its saves run on (its own unless given the window's).
  void SetTableSaver(TableSaver* saver) { saver_ = saver; }
  TableSaver* Saver() const { return saver_; }
  // The node: a word or a pattern; the table follows at once.
  void SetNode(const QString& pattern);
  // The node as the forms marked by FormId (a lemma's), named `caption`;
  // typing in the node field goes back to a pattern of forms.
  void SetNodeForms(const QString& caption, const std::vector<bool>& forms);
  // Counts again with the controls' span, switch and minimum.
  void Recount();

  // The rows as shown (sorted), for copying and saving.
  TableGrid Rows() const;
  void CopyRows() const;
  void SaveRows();

  QLineEdit* NodeField() const { return node_; }
  QSpinBox* Left() const { return left_; }
  QSpinBox* Right() const { return right_; }
  QSpinBox* MinCount() const { return minCount_; }
  QCheckBox* HideStopWords() const { return hideStopWords_; }
  QTableView* View() const { return view_; }

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
  QLineEdit* node_;
  std::optional<std::vector<bool>> nodeForms_;  // in place of the field's pattern
  QSpinBox* left_;
  QSpinBox* right_;
  QSpinBox* minCount_;
  QCheckBox* hideStopWords_;
  QLabel* summary_;
  QTableView* view_;
  CollocatesModel* model_;
  QSortFilterProxyModel* sorted_;
  TableFileChooser chooseSaveFile_ = ChooseTableFileToSave;
  TableSaver* saver_;
};
