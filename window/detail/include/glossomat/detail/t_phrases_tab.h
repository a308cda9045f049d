// The «Фразы» tab of the «Подробный анализ» window: the phrases of two or
// three words with their counts and densities, sorted, filtered, copied and
// saved as the words are; choosing a phrase lists where it occurs, and
// choosing one of those selects it in the input. By form or by lemma: the
// lemma table is opened and the text's list scored the first time lemmas
// are asked for a text.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "glossomat/detail/detail_analysis.h"
#include "glossomat/detail/detail_phrases.h"
#include "glossomat/files/file_choosers.h"
#include "glossomat/phrases/phrase_table.h"
#include "glossomat/reports/table_grid_file.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QLineEdit;
class PhraseLemmas;
class QTableView;
class PhraseModel;
class SpanContextModel;

class TableCopier;
class TableSaver;

class TPhrasesTab : public QWidget {
  Q_OBJECT

 public:
  using SelectInInput = std::function<void(qsizetype start, qsizetype length)>;

  explicit TPhrasesTab(QWidget* parent = nullptr);
  ~TPhrasesTab() override;

  // A new analysis: its phrases are being made until SetPhrases.
  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  void SetPhrases(std::shared_ptr<const DetailPhrases> phrases);
  // How far the phrases are made, 0 .. 100.
  void SetProgress(int percent);
  void SetSelectInInput(SelectInInput select) { selectInInput_ = std::move(select); }
  void SetSaveFileChooser(TableFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
  // The saver its saves run on (its own unless given the window's).
  void SetTableSaver(TableSaver* saver) { saver_ = saver; }
  TableSaver* Saver() const { return saver_; }
  // The copier its copies run on (its own unless given the window's).
  void SetTableCopier(TableCopier* copier) { copier_ = copier; }
  TableCopier* Copier() const { return copier_; }

  // 2 or 3.
  void SetWords(int words);
  // By lemma or by form; false, with the reason shown, when lemmas cannot be had.
  bool SetByLemma(bool byLemma);
  void CopyPhrases() const;
  void SavePhrases();
  // Lists the occurrences of the phrase of a row of the (filtered) list.
  void ChoosePhrase(int shownRow);
  void ChooseOccurrence(int row);

  // The parts, for the window's tests.
  QComboBox* WordsChoice() const { return wordsChoice_; }
  QComboBox* KeysChoice() const { return keysChoice_; }
  QLabel* LemmaFailure() const { return lemmaFailure_; }
  QLineEdit* Filter() const { return filter_; }
  QTableView* PhrasesView() const { return phrasesView_; }
  QProgressBar* Progress() const { return progress_; }
  QTableView* OccurrencesView() const { return occurrencesView_; }

 private:
  void ShowPhrases();
  // The table shown, made on any thread.
  std::function<TableGrid()> PhrasesGridMaker(QChar decimalPoint) const;
  bool ByLemma() const;

  QComboBox* wordsChoice_;
  QComboBox* keysChoice_;
  QLabel* lemmaFailure_;
  QProgressBar* progress_;
  QLineEdit* filter_;
  QTableView* phrasesView_;
  QTableView* occurrencesView_;
  PhraseModel* phrases_;
  SpanContextModel* occurrences_;
  std::shared_ptr<const DetailAnalysis> analysis_;
  std::shared_ptr<const DetailPhrases> madePhrases_;
  // For the analysis shown, once asked: the lemmas, and the phrases of two
  // and of three words by lemma.
  std::unique_ptr<PhraseLemmas> lemmas_;
  std::shared_ptr<const glossomat::phrases::PhraseTable> lemmaPhrases_[2];
  SelectInInput selectInInput_;
  TableFileChooser chooseSaveFile_ = ChooseTableFileToSave;
  TableSaver* saver_;
  TableCopier* copier_;
};
