// The «Подробный анализ» window: the metrics of the last analysed text with
// their bands, its words (sortable, filtered, copied and saved), every
// occurrence of a word in context, and three charts. The work is done on
// the pool's threads (Qt Concurrent) while the window shows its progress;
// closing the window stops it.
#pragma once

#include <QFutureWatcher>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "glossomat/detail/detail_analysis.h"
#include "glossomat/detail/detail_phrases.h"
#include "glossomat/files/file_choosers.h"
#include "glossomat/reports/table_grid_file.h"

class QAbstractItemModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;
class QTableWidget;
class QTabWidget;
class QStackedWidget;
class TCollocatesPane;
class TConcordancePane;
class QTreeView;
class DetailWordModel;
class LemmaTreeModel;
class UnknownWordModel;
class TDetailChart;
class TPhrasesTab;
class TRepeatsTab;
class TableCopier;
class TableSaver;

class TDetailForm : public QWidget {
  Q_OBJECT

 public:
  using SelectInInput = std::function<void(qsizetype start, qsizetype length)>;

  explicit TDetailForm(QWidget* parent = nullptr);
  ~TDetailForm() override;

  // Analyses the text (a copy shares its characters) on the pool's threads
  // and fills the window when it is done; an analysis under way is stopped.
  void ShowText(const QString& text);
  // Shows or hides the note that the input has changed since.
  void SetInputChanged(bool changed);
  // What choosing an occurrence does: select it in the input.
  void SetSelectInInput(SelectInInput select);
  // What choosing a repetition group does besides: mark its occurrences.
  using MarkInInput = std::function<void(std::vector<std::pair<qsizetype, qsizetype>> ranges)>;
  void SetMarkInInput(MarkInInput mark);
  void SetSaveFileChooser(TableFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }

  // Whether the analysis is still being made (its phrases aside).
  bool IsBusy() const { return analysing_; }
  // What the window's saves run on, one at a time.
  TableSaver* Saver() const { return saver_; }
  // What the window's table copies run on: the latest reaches the clipboard.
  TableCopier* Copier() const { return copier_; }
  // Whether the phrases and repetitions are still being made.
  bool PhrasesBusy() const { return phrasesWatcher_->isRunning(); }
  std::shared_ptr<const DetailAnalysis> Analysis() const { return analysis_; }

  // The parts, for the window's tests.
  QTabWidget* Tabs() const { return tabs_; }
  QTableWidget* Summary() const { return summary_; }
  QTableView* WordsView() const { return wordsView_; }
  QLineEdit* Filter() const { return filter_; }
  QTableView* ContextWords() const { return contextWords_; }
  QTableView* ContextView() const { return contextView_; }
  QLabel* ChangedNote() const { return changedNote_; }
  TDetailChart* Chart(int index) const { return charts_[index]; }
  TPhrasesTab* PhrasesTab() const { return phrasesTab_; }
  TRepeatsTab* RepeatsTab() const { return repeatsTab_; }
  TConcordancePane* Concordance() const { return concordance_; }
  TCollocatesPane* Collocates() const { return collocates_; }
  QCheckBox* ByLemma() const { return byLemma_; }
  QTreeView* LemmaView() const { return lemmaView_; }
  QTableView* UnknownView() const { return unknownView_; }

  // Copies the summary's chosen rows (all when none is chosen) as lines of
  // tab-parted cells and as an HTML table with the header; Ctrl+C and the
  // summary's context menu do it.
  void CopySummary() const;
  // «Сохранить отчёт…»: the summary and the words in one workbook (two
  // sheets) or, for CSV and TSV, a pair of files («отчёт.csv»,
  // «отчёт-слова.csv»).
  void SaveReport();
  // Copies the words shown, every column with its header: lines of cells
  // parted by tabs and an HTML table.
  void CopyWords() const;
  void SaveWords();
  // Lists the occurrences of the word of a row of the (filtered) list.
  // With the words by lemma, a row of the (filtered) lemmas, and the
  // occurrences of all its forms.
  void ChooseContextWord(int row);
  // The occurrences of a lemma's forms, or of one form, of the lemma view.
  void ChooseContextLemma(const QModelIndex& row);
  // Shows the words one row per lemma, or one per form.
  void SetByLemma(bool byLemma);
  void ChooseOccurrence(int row);
  void CopyChart(int index) const;

 signals:
  void Filled();
  // The «Фразы» and «Повторы» tabs have the text's phrases and repetitions.
  void PhrasesShown();

 protected:
  // Closing the window stops the work under way: the analysis, the
  // phrases, the repetitions, a save.
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* MakeSummaryTab();
  QWidget* MakeWordsTab();
  QWidget* MakeContextTab();
  QWidget* MakeChartsTab();
  void Fill(std::shared_ptr<const DetailAnalysis> analysis);
  void FindPhrases();
  void FillSummary();
  // The words as shown, every visible column, for copying and saving.
  TableGrid WordsGrid(QChar decimalPoint) const;
  // What makes WordsGrid, on any thread: the window's views are read here
  // (which columns they show), the rows then in the order shown and the
  // cells from the analysis, which nothing changes.
  std::function<TableGrid()> WordsGridMaker(QChar decimalPoint) const;
  // The summary's rows (all when `rows` is empty) with its header.
  TableGrid SummaryGrid(QList<int> rows) const;

  QTabWidget* tabs_;
  QProgressBar* progress_;
  TableSaver* saver_;
  TableCopier* copier_;
  QLabel* changedNote_;
  QTableWidget* summary_;
  QLineEdit* filter_;
  QTableView* wordsView_;
  QTableView* contextWords_;
  QTableView* contextView_;
  QTabWidget* chartTabs_;
  TDetailChart* charts_[3];
  DetailWordModel* words_;
  DetailWordModel* concordanceWords_;
  TConcordancePane* concordance_;
  TCollocatesPane* collocates_;
  TPhrasesTab* phrasesTab_;
  TRepeatsTab* repeatsTab_;
  QCheckBox* byLemma_;
  QStackedWidget* wordViews_;
  QTreeView* lemmaView_;
  QTableView* unknownView_;
  LemmaTreeModel* lemmas_;
  UnknownWordModel* unknownWords_;

  std::shared_ptr<const DetailAnalysis> analysis_;
  // The analysis of the text shown last; an older one's end is not told.
  QFutureWatcher<std::shared_ptr<const DetailAnalysis>>* analysisWatcher_;
  bool analysing_ = false;  // from ShowText until the analysis is shown or dropped
  int generation_ = 0;      // the text shown last
  // The phrases and repetitions, made on the pool's threads once the
  // window is filled, the tabs showing how far.
  QFutureWatcher<std::shared_ptr<const DetailPhrases>>* phrasesWatcher_;
  int phrasesGeneration_ = 0;  // the text they are of
  SelectInInput selectInInput_;
  TableFileChooser chooseSaveFile_ = ChooseTableFileToSave;
};
