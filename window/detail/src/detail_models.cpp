#include "detail_models.h"

#include "glossomat/reports/russian_numbers.h"

void DetailWordModel::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  beginResetModel();
  analysis_ = std::move(analysis);
  endResetModel();
}

int DetailWordModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !analysis_ ? 0 : static_cast<int>(analysis_->WordCount());
}

int DetailWordModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant DetailWordModel::data(const QModelIndex& index, int role) const {
  if (!analysis_ || !index.isValid()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const std::int32_t count = analysis_->Count(row);
  const double density = glossomat::textmetrics::Density(count, analysis_->stats.Words);
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kWord:
        return analysis_->WordText(row);
      case kCount:
        return GroupedNumber(count);
      case kDensity:
        return RussianDecimal(density, 2);
      default:
        return {};
    }
  }
  if (role == kSortRole) {
    if (index.column() == kWord) return analysis_->WordText(row);
    if (index.column() == kCount) return count;
    return density;
  }
  if (role == Qt::TextAlignmentRole && index.column() != kWord) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant DetailWordModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // The first click on a count shows the most frequent words first.
  if (role == Qt::InitialSortOrderRole)
    return section == kWord ? Qt::AscendingOrder : Qt::DescendingOrder;
  if (role != Qt::DisplayRole) return {};
  switch (section) {
    case kWord:
      return QStringLiteral("Слово");
    case kCount:
      return QStringLiteral("Количество");
    case kDensity:
      return QStringLiteral("Плотность, %");
    default:
      return {};
  }
}

DetailWordFilter::DetailWordFilter(DetailWordModel* words, QObject* parent)
    : QSortFilterProxyModel(parent), words_(words), collator_(QLocale(QLocale::Russian)) {
  setSourceModel(words);
  setSortRole(DetailWordModel::kSortRole);
  setFilterKeyColumn(DetailWordModel::kWord);
  setFilterCaseSensitivity(Qt::CaseInsensitive);
}

void DetailWordFilter::SetWordFilter(const QString& text) {
  filter_ = QRegularExpression(QRegularExpression::escape(text),
                               QRegularExpression::CaseInsensitiveOption);
  setFilterRegularExpression(filter_);
}

bool DetailWordFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (filter_.pattern().isEmpty()) return true;
  const DetailAnalysis* analysis = words_->Analysis();
  if (analysis == nullptr || sourceParent.isValid()) return false;
  const std::u16string_view word = analysis->Word(static_cast<std::size_t>(sourceRow));
  const QStringView shown(word.data(), static_cast<qsizetype>(word.size()));
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  return filter_.matchView(shown).hasMatch();
#else
  return filter_.match(shown).hasMatch();
#endif
}

bool DetailWordFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const DetailAnalysis* analysis = words_->Analysis();
  if (analysis == nullptr) return QSortFilterProxyModel::lessThan(left, right);
  const auto leftRow = static_cast<std::size_t>(left.row());
  const auto rightRow = static_cast<std::size_t>(right.row());
  // A density is its count over one number of words, so it sorts as the count does.
  if (left.column() == DetailWordModel::kWord) {
    const std::u16string_view a = analysis->Word(leftRow);
    const std::u16string_view b = analysis->Word(rightRow);
    return collator_.compare(QStringView(a.data(), static_cast<qsizetype>(a.size())),
                             QStringView(b.data(), static_cast<qsizetype>(b.size()))) < 0;
  }
  return analysis->Count(leftRow) < analysis->Count(rightRow);
}
