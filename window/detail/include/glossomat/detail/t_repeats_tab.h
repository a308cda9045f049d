// The «Повторы» tab of the «Подробный анализ» window: the words used again
// within K words (K set here), in text order or closest first, each with its
// occurrences, shortest distance and a line of context. Choosing a group
// selects its first occurrence in the input and marks all of them there.
// By form or by lemma («по словарным формам»: «окно» and «окна» a few words
// apart are a repetition). A new K, or the lemmas, are worked out on the
// pool's threads (Qt Concurrent).
#pragma once

#include <QFutureWatcher>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "glossomat/detail/detail_analysis.h"
#include "glossomat/detail/detail_phrases.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QSpinBox;
class QTableView;
class RepeatModel;

class TRepeatsTab : public QWidget {
  Q_OBJECT

 public:
  using SelectInInput = std::function<void(qsizetype start, qsizetype length)>;
  // start, length of each range to mark, in text order.
  using MarkInInput = std::function<void(std::vector<std::pair<qsizetype, qsizetype>> ranges)>;

  explicit TRepeatsTab(QWidget* parent = nullptr);
  // Waits for the groups being found, if any (they touch nothing of the tab).
  ~TRepeatsTab() override;

  // A new analysis: its repetitions are being found until SetPhrases.
  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  // The repetitions made with the phrases, within their span; found again
  // when another span is set.
  void SetPhrases(std::shared_ptr<const DetailPhrases> phrases);
  // How far they are found, 0 .. 100.
  void SetProgress(int percent);
  void SetSelectInInput(SelectInInput select) { selectInInput_ = std::move(select); }
  void SetMarkInInput(MarkInInput mark) { markInInput_ = std::move(mark); }

  void ChooseGroup(int row);
  // By lemma or by form; the groups are found again.
  void SetByLemma(bool byLemma);
  bool IsBusy() const { return searching_ || waiting_; }
  // Drops the groups being found (the window closes); a new analysis or K
  // finds them again.
  void StopFinding();
  // The groups and the words in them, for the summary.
  int GroupCount() const;
  std::int64_t WordsInGroups() const;

  QSpinBox* Span() const { return span_; }
  QProgressBar* Progress() const { return progress_; }
  QComboBox* OrderChoice() const { return order_; }
  QComboBox* KeysChoice() const { return keysChoice_; }
  QLabel* LemmaFailure() const { return lemmaFailure_; }
  QTableView* GroupsView() const { return groupsView_; }

 signals:
  // The groups changed: a new analysis, or a new K worked out.
  void GroupsChanged();

 private:
  void FindWithSpan(int span);
  bool ByLemma() const;

  QSpinBox* span_;
  QComboBox* order_;
  QComboBox* keysChoice_;
  QLabel* lemmaFailure_;
  QLabel* busy_;
  QProgressBar* progress_;
  QTableView* groupsView_;
  RepeatModel* groups_;
  std::shared_ptr<const DetailAnalysis> analysis_;
  // The groups of the K (and keys) asked for last, made on the pool: why
  // the lemmas could not be had, or empty.
  struct Found {
    std::shared_ptr<const DetailAnalysis> analysis;
    std::shared_ptr<const std::vector<glossomat::phrases::RepeatGroup>> groups;
    QString failure;
    int generation = 0;  // generation_ when asked for
  };
  QFutureWatcher<Found>* finding_;
  bool waiting_ = false;  // for the repetitions made with the phrases
  // A search whose end is not taken yet: its future may have finished
  // while the watcher's word of it still waits in the event queue.
  bool searching_ = false;
  std::shared_ptr<const DetailPhrases> phrases_;
  int generation_ = 0;
  SelectInInput selectInInput_;
  MarkInInput markInInput_;
};
