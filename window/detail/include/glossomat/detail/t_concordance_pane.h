// The «В контексте» tab: a search field for a word or a pattern with
// wildcards, the words it matches with their counts, and the concordance of
// their occurrences: the key word in a column of its own and in bold, the
// contexts as wide as the pane allows, sorted by the key's neighbours or in
// text order; lines are selected, copied and saved, and choosing one selects
// the occurrence in the input.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "glossomat/detail/detail_analysis.h"
#include "glossomat/files/file_choosers.h"
#include "glossomat/reports/table_grid_file.h"

class QCheckBox;
class QComboBox;
class LemmaForms;
class QLabel;
class QLineEdit;
class QTableView;
class DetailWordModel;
class KwicModel;
class PatternWordFilter;

class TableSaver;

class TConcordancePane : public QWidget {
  Q_OBJECT

 public:
  using SelectInInput = std::function<void(qsizetype start, qsizetype length)>;

  TConcordancePane(DetailWordModel* words, QWidget* parent);
  ~TConcordancePane() override;

  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  void SetSelectInInput(SelectInInput select) { selectInInput_ = std::move(select); }
  void SetSaveFileChooser(TableFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
  // The saver its saves run on (its own unless given the window's).
  void SetTableSaver(TableSaver* saver) { saver_ = saver; }
  TableSaver* Saver() const { return saver_; }

  // Lists the occurrences of every form the pattern matches (a word
  // without wildcards is that word alone), and the matching words beside.
  void Search(const QString& pattern);
  // Lists the occurrences of the forms marked by FormId (a lemma's forms),
  // named `caption` in the search field.
  void ShowForms(const std::vector<bool>& chosen, const QString& caption);
  void ChooseOccurrence(int row);
  // The lines in the order shown: the selected ones (all when none is), or all.
  TableGrid LinesGrid(bool selectedOnly) const;
  // Copies the selected lines (all when none is); saves every line.
  void CopyLines() const;
  void SaveLines();

  QLineEdit* SearchField() const { return search_; }
  QComboBox* SortChoice() const { return sort_; }
  QCheckBox* ByLemma() const { return byLemma_; }
  QTableView* Words() const { return wordsView_; }
  QTableView* Lines() const { return linesView_; }
  KwicModel* Model() const { return lines_; }

 signals:
  // The search that the lines show and the forms it found (by FormId), for
  // the collocates to follow.
  void Searched(const QString& pattern, const std::vector<bool>& forms);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FitColumns();
  void ChooseListedWord(int proxyRow);
  void UpdateCount();

  std::shared_ptr<const DetailAnalysis> analysis_;
  DetailWordModel* words_;
  PatternWordFilter* matching_;
  KwicModel* lines_;
  QLineEdit* search_;
  QComboBox* sort_;
  QCheckBox* byLemma_;
  std::unique_ptr<LemmaForms> lemmaForms_;  // made when a search by lemma first needs it
  QLabel* count_;
  QTableView* wordsView_;
  QTableView* linesView_;
  bool wordsListed_ = false;  // the list beside is filled when the tab is first shown
  SelectInInput selectInInput_;
  TableFileChooser chooseSaveFile_ = ChooseTableFileToSave;
  TableSaver* saver_;
};
