/*
 * Feeds the detail window's views from a shared analysis: a table of words with count and density,
 * and the places of one chosen word with the text around each. SetAnalysis and SetWord swap the
 * data between beginResetModel and endResetModel, so that views drop their old indexes. Cells are
 * worked out when a view asks for them. The filter lets rows through untested when its pattern is
 * empty.
 */
#include "detail_models.h"

void DetailWordModel::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  beginResetModel();
  analysis_ = std::move(analysis);
  endResetModel();
}

int DetailWordModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a row, and rows have no children.
  return parent.isValid() || !analysis_ ? 0 : static_cast<int>(analysis_->words.size());
}

int DetailWordModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant DetailWordModel::data(const QModelIndex& index, int role) const {
  if (!analysis_ || !index.isValid()) return {};
  const DetailWord& word = analysis_->words[static_cast<std::size_t>(index.row())];
  const double density = glossomat::textmetrics::Density(word.count, analysis_->stats.Words);
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kWord:
        return word.word;
      case kCount:
        return QString::number(word.count);
      case kDensity:
        return QString::number(density, 'f', 2);
      default:
        return {};
    }
  }
  // Sorting compares values, not the shown text: as strings, 10 would come before 9. Density is
  // left unrounded, so 0.123 and 0.124 both show as 0.12 yet keep their order.
  if (role == kSortRole) {
    if (index.column() == kWord) return word.word;
    if (index.column() == kCount) return word.count;
    return density;
  }
  if (role == Qt::TextAlignmentRole && index.column() != kWord) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant DetailWordModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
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

// A negative index means no word and gives no rows. Any other must be a place in the analysis' own
// word list, not a row of a sorted or filtered view.
void ContextModel::SetWord(std::shared_ptr<const DetailAnalysis> analysis, int wordIndex) {
  beginResetModel();
  analysis_ = std::move(analysis);
  wordIndex_ = wordIndex;
  endResetModel();
}

std::int32_t ContextModel::PositionOf(int row) const {
  return analysis_->words[static_cast<std::size_t>(wordIndex_)]
      .positions[static_cast<std::size_t>(row)];
}

// The listed word is folded, but BuildDetailAnalysis folds the text unit by unit before comparing,
// so this is also the length of the word as it stands in the text.
std::int32_t ContextModel::WordLength() const {
  return static_cast<std::int32_t>(
      analysis_->words[static_cast<std::size_t>(wordIndex_)].word.size());
}

int ContextModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !analysis_ || wordIndex_ < 0) return 0;
  return static_cast<int>(analysis_->words[static_cast<std::size_t>(wordIndex_)].positions.size());
}

int ContextModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant ContextModel::data(const QModelIndex& index, int role) const {
  if (!analysis_ || wordIndex_ < 0 || !index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) {
    const Qt::Alignment side = index.column() == kLeft   ? Qt::AlignRight
                               : index.column() == kWord ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    return QVariant::fromValue(side | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  // Each cell cuts its line afresh. Near the text's edges a side is shorter: with a width of 40, a
  // word at position 10 has 10 characters on its left.
  const ContextLine line =
      ContextOf(analysis_->text, PositionOf(index.row()), WordLength(), kWidth);
  return index.column() == kLeft ? line.left : index.column() == kWord ? line.word : line.right;
}

bool DetailWordFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (filterRegularExpression().pattern().isEmpty()) return true;
  return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}
