// The models behind the «Фразы» and «Повторы» tabs of the «Подробный
// анализ» window: phrases with their counts and densities, where a phrase
// occurs in context, and the repetition groups.
#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "glossomat/detail/detail_analysis.h"
#include "glossomat/detail/detail_phrases.h"
#include "glossomat/detail/row_order_model.h"
#include "glossomat/phrases/phrase_counter.h"

// The phrases of a table, filtered and sorted off the window's thread
// (RowOrderModel): texts code unit by code unit, a density as its count.
class PhraseModel : public RowOrderModel {
  Q_OBJECT

 public:
  enum Column { kPhrase, kCount, kDensity, kColumnCount };

  explicit PhraseModel(QObject* parent = nullptr) : RowOrderModel(parent) {}
  // The phrases of `words` words (2 or 3) of the analysis: those of
  // `phrases`, or `table` (the same by lemma) when given; none while both
  // are null (the phrases not made yet).
  void SetPhrases(std::shared_ptr<const DetailAnalysis> analysis,
                  std::shared_ptr<const DetailPhrases> phrases, int words,
                  std::shared_ptr<const glossomat::phrases::PhraseTable> table = nullptr);
  // Null until phrases are set.
  const glossomat::phrases::PhraseTable* Table() const { return table_.get(); }
  int Words() const { return words_; }

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 protected:
  QVariant Cell(SourceRef row, int column, int role) const override;

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
  std::shared_ptr<const glossomat::phrases::PhraseTable> table_;
  int words_ = glossomat::phrases::kFewestPhraseWords;
};

// Places in the text in context: left, the place itself, right; each line
// is made only when it is shown.
class SpanContextModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kLeft, kSpan, kRight, kColumnCount };
  static constexpr int kWidth = 40;

  explicit SpanContextModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetSpans(std::shared_ptr<const DetailAnalysis> analysis,
                std::vector<glossomat::phrases::PhraseSpan> spans);
  const glossomat::phrases::PhraseSpan& SpanAt(int row) const {
    return spans_[static_cast<std::size_t>(row)];
  }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
  std::vector<glossomat::phrases::PhraseSpan> spans_;
};

// The repetition groups, in text order or closest first.
class RepeatModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kWord, kOccurrences, kDistance, kContext, kColumnCount };
  static constexpr int kContextWidth = 80;

  explicit RepeatModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetGroups(std::shared_ptr<const DetailAnalysis> analysis,
                 std::shared_ptr<const std::vector<glossomat::phrases::RepeatGroup>> groups);
  // Closest first: by shortest distance, then in text order.
  void SetClosestFirst(bool closestFirst);
  const glossomat::phrases::RepeatGroup& GroupAt(int row) const;
  // The words in all groups.
  std::int64_t WordsInGroups() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void Order();

  std::shared_ptr<const DetailAnalysis> analysis_;
  std::shared_ptr<const std::vector<glossomat::phrases::RepeatGroup>> groups_;
  std::vector<std::uint32_t> order_;
  bool closestFirst_ = false;
};
