// The «Фразы» tab of the «Подробный анализ» window: the phrases of two or
// three words with their counts and densities, sorted, filtered, copied and
// saved as the words are; choosing a phrase lists where it occurs, and
// choosing one of those selects it in the input.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "detail_analysis.h"
#include "file_choosers.h"

class QComboBox;
class QLineEdit;
class QTableView;
class PhraseFilter;
class PhraseModel;
class SpanContextModel;

class TPhrasesTab : public QWidget {
  Q_OBJECT

 public:
  using SelectInInput = std::function<void(qsizetype start, qsizetype length)>;

  explicit TPhrasesTab(QWidget* parent = nullptr);

  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  void SetSelectInInput(SelectInInput select) { selectInInput_ = std::move(select); }
  void SetSaveFileChooser(TableFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }

  // 2 or 3.
  void SetWords(int words);
  void CopyPhrases() const;
  void SavePhrases();
  // Lists the occurrences of the phrase of a row of the (filtered) list.
  void ChoosePhrase(int proxyRow);
  void ChooseOccurrence(int row);

  // The parts, for the window's tests.
  QComboBox* WordsChoice() const { return wordsChoice_; }
  QLineEdit* Filter() const { return filter_; }
  QTableView* PhrasesView() const { return phrasesView_; }
  QTableView* OccurrencesView() const { return occurrencesView_; }

 private:
  QComboBox* wordsChoice_;
  QLineEdit* filter_;
  QTableView* phrasesView_;
  QTableView* occurrencesView_;
  PhraseModel* phrases_;
  PhraseFilter* sortedPhrases_;
  SpanContextModel* occurrences_;
  std::shared_ptr<const DetailAnalysis> analysis_;
  SelectInInput selectInInput_;
  TableFileChooser chooseSaveFile_ = ChooseTableFileToSave;
};
