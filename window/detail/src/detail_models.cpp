/*
 * Serves the word table from a shared analysis and sorts the concordance's list of the same words.
 * DetailWordModel keeps the analysis for its cells and hands RowOrderModel a WordSource over it,
 * which supplies the text, numbers and file cells by list row. DetailWordFilter sits on top of
 * such a model and compares words and counts straight in the analysis, after turning model rows
 * into list rows with SourceRow.
 */
#include "detail_models.h"

#include "glossomat/reports/russian_numbers.h"

namespace {

// The words as the worker reads them: Russian order, a density sorting as
// its count does (one number of words below every count).
class WordSource : public RowSource {
 public:
  // Holds its own share of the analysis, so a source still in use stays valid after the model has
  // moved on to another one.
  explicit WordSource(std::shared_ptr<const DetailAnalysis> analysis)
      : analysis_(std::move(analysis)) {}
  int Rows() const override { return static_cast<int>(analysis_->WordCount()); }
  std::u16string_view Text(int row) const override {
    return analysis_->Word(static_cast<std::size_t>(row));
  }
  std::int64_t Number(int row, int) const override {
    return analysis_->Count(static_cast<std::size_t>(row));
  }
  TextOrder Order() const override { return TextOrder::kRussian; }
  QString FileCell(int row, int column, QChar decimalPoint) const override {
    const auto at = static_cast<std::size_t>(row);
    if (column == DetailWordModel::kWord) return analysis_->WordText(at);
    const std::int32_t count = analysis_->Count(at);
    if (column == DetailWordModel::kCount) return QString::number(count);
    const double density = glossomat::textmetrics::Density(count, analysis_->stats.Words);
    // QString::number writes a point whatever the locale, so it is swapped for the caller's mark:
    // 2.50 becomes 2,50 when that is a comma.
    return QString::number(density, 'f', 2).replace(u'.', decimalPoint);
  }

 private:
  std::shared_ptr<const DetailAnalysis> analysis_;
};

}  // namespace

void DetailWordModel::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  analysis_ = std::move(analysis);
  // The source changes together with analysis_, so that rows and cells come from the same list.
  // Without an analysis there is no source either.
  SetSource(analysis_ ? std::make_shared<const WordSource>(analysis_) : nullptr);
}

int DetailWordModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

// ref.row is a place in the analysis' list, not the row on screen. An analysis must be set, as it
// is read here unchecked.
QVariant DetailWordModel::Cell(SourceRef ref, int column, int role) const {
  const auto row = static_cast<std::size_t>(ref.row);
  const std::int32_t count = analysis_->Count(row);
  const double density = glossomat::textmetrics::Density(count, analysis_->stats.Words);
  if (role == Qt::DisplayRole) {
    switch (column) {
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
  // Plain numbers, because formatted ones would compare as text, with 10 before 9.
  if (role == kSortRole) {
    if (column == kWord) return analysis_->WordText(row);
    if (column == kCount) return count;
    return density;
  }
  if (role == Qt::TextAlignmentRole && column != kWord) {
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

// The word model is kept as a bare pointer and must outlive the sorting. The collator is fixed to
// Russian, whatever the system's locale.
DetailWordFilter::DetailWordFilter(DetailWordModel* words, QObject* parent)
    : QSortFilterProxyModel(parent), words_(words), collator_(QLocale(QLocale::Russian)) {
  setSourceModel(words);
  setSortRole(DetailWordModel::kSortRole);
}

bool DetailWordFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const DetailAnalysis* analysis = words_->Analysis();
  // With no list to compare on, the base class compares by the sort role set in the constructor.
  if (analysis == nullptr) return QSortFilterProxyModel::lessThan(left, right);
  // The indexes belong to the source model, so their rows still have to be mapped to the list.
  const auto leftRow = static_cast<std::size_t>(words_->SourceRow(left.row()));
  const auto rightRow = static_cast<std::size_t>(words_->SourceRow(right.row()));
  // A density is its count over one number of words, so it sorts as the count does.
  if (left.column() == DetailWordModel::kWord) {
    const std::u16string_view a = analysis->Word(leftRow);
    const std::u16string_view b = analysis->Word(rightRow);
    // The QStringViews look into the list's own memory, so nothing is copied per comparison.
    return collator_.compare(QStringView(a.data(), static_cast<qsizetype>(a.size())),
                             QStringView(b.data(), static_cast<qsizetype>(b.size()))) < 0;
  }
  return analysis->Count(leftRow) < analysis->Count(rightRow);
}
