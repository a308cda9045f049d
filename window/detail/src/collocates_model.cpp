/*
 * Serves a flat table of collocates to Qt's views. SetCollocates replaces the rows together with
 * the analysis they came from, and data() looks each row's form up in that analysis. A cell has
 * two values: text for Qt::DisplayRole, and for kSortRole a raw number or a collation key, so that
 * sorting need not compare formatted digits.
 */
#include "collocates_model.h"

#include "glossomat/concordance/collation_key.h"

QString ScoreText(double score) {
  QString text = QString::number(score, 'f', 4);
  // A tiny negative score rounds to a signed zero: -0.00003 becomes "-0.0000" and is shown as
  // "0.0000", while -0.00006 stays "-0.0001".
  if (text == QStringLiteral("-0.0000")) text.remove(0, 1);
  return text;
}

void CollocatesModel::SetCollocates(std::shared_ptr<const DetailAnalysis> analysis,
                                    std::vector<glossomat::concordance::Collocate> collocates) {
  beginResetModel();
  // A row's form id has meaning only in its own analysis, so both change within one reset.
  analysis_ = std::move(analysis);
  rows_ = std::move(collocates);
  endResetModel();
}

int CollocatesModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a table have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CollocatesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant CollocatesModel::data(const QModelIndex& index, int role) const {
  // With no analysis the ids cannot be turned into words, so cells stay empty.
  if (!analysis_ || !index.isValid() || index.row() >= rowCount()) return {};
  const glossomat::concordance::Collocate& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue((index.column() == kCollocate ? Qt::AlignLeft : Qt::AlignRight) |
                               Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole && role != kSortRole) return {};
  const bool sorting = role == kSortRole;
  switch (index.column()) {
    case kCollocate: {
      // Sorted in the Russian alphabet's order, as the concordance is.
      const std::u16string_view form = analysis_->words->Form(row.form);
      const std::u16string shown =
          sorting ? glossomat::concordance::CollationKey(form) : std::u16string(form);
      // This constructor copies the characters, so the local `shown` may go.
      return QString(reinterpret_cast<const QChar*>(shown.data()),
                     static_cast<qsizetype>(shown.size()));
    }
    case kObserved:
      // As text "10" would sort before "9"; the number keeps 9 first.
      return sorting ? QVariant(row.observed) : QVariant(QString::number(row.observed));
    case kFrequency:
      return sorting ? QVariant(row.frequency) : QVariant(QString::number(row.frequency));
    case kMi:
      return sorting ? QVariant(row.mi) : QVariant(ScoreText(row.mi));
    case kTScore:
      return sorting ? QVariant(row.tScore) : QVariant(ScoreText(row.tScore));
    default:
      return {};
  }
}

QVariant CollocatesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kCollocate:
      return QStringLiteral("Сочетается с");
    case kObserved:
      return QStringLiteral("Вместе (O)");
    case kFrequency:
      return QStringLiteral("Всего (f)");
    case kMi:
      return QStringLiteral("MI");
    case kTScore:
      return QStringLiteral("t-score");
    default:
      return {};
  }
}
