#include "lemma_models.h"

#include "detail_lemmas.h"
#include "glossomat/reports/russian_numbers.h"

namespace {

QString TextOf(std::u16string_view word) {
  return QString(reinterpret_cast<const QChar*>(word.data()), static_cast<qsizetype>(word.size()));
}

// A form's row carries its lemma's row plus one; a lemma's row carries 0.
constexpr quintptr kLemmaRow = 0;

}  // namespace

void LemmaTreeModel::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  beginResetModel();
  analysis_ = std::move(analysis);
  endResetModel();
}

const DetailLemmas* LemmaTreeModel::Lemmas() const {
  return analysis_ ? analysis_->lemmas.get() : nullptr;
}

QModelIndex LemmaTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return {};
  if (!parent.isValid()) return createIndex(row, column, kLemmaRow);
  return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex LemmaTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kLemmaRow) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, kLemmaRow);
}

int LemmaTreeModel::rowCount(const QModelIndex& parent) const {
  const DetailLemmas* lemmas = Lemmas();
  if (lemmas == nullptr) return 0;
  if (!parent.isValid()) return static_cast<int>(lemmas->GroupCount());
  if (parent.internalId() != kLemmaRow || parent.column() != 0) return 0;
  return static_cast<int>(lemmas->Group(static_cast<std::size_t>(parent.row())).formCount);
}

int LemmaTreeModel::columnCount(const QModelIndex&) const {
  return kColumnCount;
}

std::vector<int> LemmaTreeModel::WordsOf(const QModelIndex& index) const {
  const DetailLemmas* lemmas = Lemmas();
  if (lemmas == nullptr || !index.isValid()) return {};
  const bool lemmaRow = index.internalId() == kLemmaRow;
  const std::size_t groupRow =
      lemmaRow ? static_cast<std::size_t>(index.row()) : std::size_t{index.internalId() - 1};
  const auto forms = lemmas->grouped.FormsOf(lemmas->Group(groupRow));
  if (!lemmaRow) return {static_cast<int>(forms[static_cast<std::size_t>(index.row())])};
  return std::vector<int>(forms.begin(), forms.end());
}

std::u16string_view LemmaTreeModel::WordOf(const QModelIndex& index) const {
  const DetailLemmas* lemmas = Lemmas();
  if (lemmas == nullptr || !index.isValid()) return {};
  if (index.internalId() == kLemmaRow)
    return lemmas->Group(static_cast<std::size_t>(index.row())).lemma;
  return analysis_->Word(static_cast<std::size_t>(WordsOf(index).front()));
}

std::int64_t LemmaTreeModel::CountOf(const QModelIndex& index) const {
  const DetailLemmas* lemmas = Lemmas();
  if (lemmas == nullptr || !index.isValid()) return 0;
  if (index.internalId() == kLemmaRow)
    return lemmas->Group(static_cast<std::size_t>(index.row())).count;
  return analysis_->Count(static_cast<std::size_t>(WordsOf(index).front()));
}

QVariant LemmaTreeModel::data(const QModelIndex& index, int role) const {
  const DetailLemmas* lemmas = Lemmas();
  if (lemmas == nullptr || !index.isValid()) return {};
  const std::int64_t count = CountOf(index);
  const double density = glossomat::textmetrics::Density(count, analysis_->stats.Words);
  const bool lemmaRow = index.internalId() == kLemmaRow;
  const std::uint32_t forms =
      lemmaRow ? lemmas->Group(static_cast<std::size_t>(index.row())).formCount : 0;
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kWord:
        return TextOf(WordOf(index));
      case kCount:
        return GroupedNumber(count);
      case kDensity:
        return RussianDecimal(density, 2);
      case kForms:
        return lemmaRow ? GroupedNumber(forms) : QString();
      default:
        return {};
    }
  }
  if (role == kSortRole) {
    if (index.column() == kWord) return TextOf(WordOf(index));
    if (index.column() == kForms) return forms;
    if (index.column() == kCount) return static_cast<qlonglong>(count);
    return density;
  }
  if (role == Qt::TextAlignmentRole && index.column() != kWord) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant LemmaTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kWord:
      return QStringLiteral("Слово");
    case kCount:
      return QStringLiteral("Количество");
    case kDensity:
      return QStringLiteral("Плотность, %");
    case kForms:
      return QStringLiteral("Форм");
    default:
      return {};
  }
}

LemmaTreeFilter::LemmaTreeFilter(LemmaTreeModel* lemmas, QObject* parent)
    : QSortFilterProxyModel(parent), lemmas_(lemmas) {
  setSourceModel(lemmas);
  setSortRole(LemmaTreeModel::kSortRole);
  setFilterKeyColumn(LemmaTreeModel::kWord);
  setRecursiveFilteringEnabled(true);
  setAutoAcceptChildRows(true);
}

void LemmaTreeFilter::SetWordFilter(const QString& text) {
  filter_ = QRegularExpression(QRegularExpression::escape(text),
                               QRegularExpression::CaseInsensitiveOption);
  setFilterRegularExpression(filter_);
}

bool LemmaTreeFilter::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return QSortFilterProxyModel::hasChildren(parent);
  return lemmas_->hasChildren(mapToSource(parent));
}

bool LemmaTreeFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (filter_.pattern().isEmpty()) return true;
  const std::u16string_view word = lemmas_->WordOf(lemmas_->index(sourceRow, 0, sourceParent));
  const QStringView shown(word.data(), static_cast<qsizetype>(word.size()));
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  return filter_.matchView(shown).hasMatch();
#else
  return filter_.match(shown).hasMatch();
#endif
}

bool LemmaTreeFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  // Code unit by code unit, as QString compares; the density sorts as the
  // count does.
  if (left.column() == LemmaTreeModel::kWord) return lemmas_->WordOf(left) < lemmas_->WordOf(right);
  if (left.column() == LemmaTreeModel::kForms)
    return lemmas_->rowCount(left.siblingAtColumn(0)) < lemmas_->rowCount(right.siblingAtColumn(0));
  return lemmas_->CountOf(left) < lemmas_->CountOf(right);
}

void UnknownWordModel::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  beginResetModel();
  analysis_ = std::move(analysis);
  endResetModel();
}

int UnknownWordModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !analysis_ || !analysis_->lemmas) return 0;
  return static_cast<int>(analysis_->lemmas->unknownWords.size());
}

int UnknownWordModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant UnknownWordModel::data(const QModelIndex& index, int role) const {
  if (!analysis_ || !analysis_->lemmas || !index.isValid()) return {};
  const auto word = static_cast<std::size_t>(
      analysis_->lemmas->unknownWords[static_cast<std::size_t>(index.row())]);
  if (role == Qt::DisplayRole)
    return index.column() == kWord ? analysis_->WordText(word)
                                   : GroupedNumber(analysis_->Count(word));
  if (role == Qt::TextAlignmentRole && index.column() == kCount)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant UnknownWordModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == kWord ? QStringLiteral("Слово не из словаря") : QStringLiteral("Количество");
}
