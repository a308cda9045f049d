// The models behind the «Подробный анализ» window's tables: the words with
// their counts and densities, and the occurrences of one word in context.
#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <memory>

#include "detail_analysis.h"

class DetailWordModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kWord, kCount, kDensity, kColumnCount };
  // Numbers to sort by, where the shown text would sort as text.
  static constexpr int kSortRole = Qt::UserRole + 1;

  explicit DetailWordModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  const DetailAnalysis* Analysis() const { return analysis_.get(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
};

// Every occurrence of one word: left context, the word, right context. The
// word's places are found when it is chosen, and each line is made only when
// it is shown, so that a word of 100,000 occurrences is listed at once.
class ContextModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kLeft, kWord, kRight, kColumnCount };
  static constexpr int kWidth = 40;  // characters of context on each side

  explicit ContextModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetWord(std::shared_ptr<const DetailAnalysis> analysis, int wordIndex);
  // Where the occurrence of a row starts in the text, and its length.
  std::int32_t PositionOf(int row) const;
  std::int32_t WordLength() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
  int wordIndex_ = -1;
  std::vector<std::int32_t> positions_;  // of the word's occurrences
};

// The words sorted and filtered. Words sort as Russian orders them (ICU's
// collation through QCollator: ё beside е, Latin after Cyrillic); rows are
// compared and matched on the list's own words and counts: the base class would ask the model for a
// string of each row it looks at, made anew each time, and copy its filter
// for each row. Without a filter every row is taken as it is.
class DetailWordFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  DetailWordFilter(DetailWordModel* words, QObject* parent);
  // Shows the words that hold `text`, in either case.
  void SetWordFilter(const QString& text);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  DetailWordModel* words_;
  QRegularExpression filter_;  // the base class's, kept for the rows to read
  QCollator collator_;
};
