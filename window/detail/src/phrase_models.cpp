#include "glossomat/detail/phrase_models.h"

#include <algorithm>
#include <numeric>

#include "glossomat/reports/russian_numbers.h"

using glossomat::phrases::PhraseSpan;
using glossomat::phrases::PhraseTable;
using glossomat::phrases::RepeatGroup;

namespace {

QString TextOf(std::u16string_view units) {
  return QString(reinterpret_cast<const QChar*>(units.data()),
                 static_cast<qsizetype>(units.size()));
}

}  // namespace

void PhraseModel::SetPhrases(std::shared_ptr<const DetailAnalysis> analysis,
                             std::shared_ptr<const DetailPhrases> phrases, int words,
                             std::shared_ptr<const PhraseTable> table) {
  beginResetModel();
  analysis_ = std::move(analysis);
  words_ = words;
  if (!table && phrases) {
    // One of the phrases' own tables, living as long as they do.
    table = std::shared_ptr<const PhraseTable>(phrases, &phrases->Phrases(words));
  }
  table_ = std::move(table);
  endResetModel();
}

QString PhraseModel::PhraseText(int row) const {
  return TextOf(Table()->At(static_cast<std::size_t>(row)).phrase);
}

int PhraseModel::rowCount(const QModelIndex& parent) const {
  const PhraseTable* table = Table();
  return parent.isValid() || table == nullptr ? 0 : static_cast<int>(table->Count());
}

int PhraseModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant PhraseModel::data(const QModelIndex& index, int role) const {
  const PhraseTable* table = Table();
  if (table == nullptr || !index.isValid()) return {};
  const PhraseTable::Entry entry = table->At(static_cast<std::size_t>(index.row()));
  const double density =
      glossomat::phrases::PhraseDensity(entry.count, words_, analysis_->stats.Words);
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kPhrase:
        return TextOf(entry.phrase);
      case kCount:
        return GroupedNumber(entry.count);
      case kDensity:
        return RussianDecimal(density, 2);
      default:
        return {};
    }
  }
  if (role == kSortRole) {
    if (index.column() == kPhrase) return TextOf(entry.phrase);
    return static_cast<qlonglong>(entry.count);
  }
  if (role == Qt::TextAlignmentRole && index.column() != kPhrase) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant PhraseModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kPhrase:
      return QStringLiteral("Фраза");
    case kCount:
      return QStringLiteral("Количество");
    case kDensity:
      return QStringLiteral("Плотность, %");
    default:
      return {};
  }
}

PhraseFilter::PhraseFilter(PhraseModel* phrases, QObject* parent)
    : QSortFilterProxyModel(parent), phrases_(phrases) {
  setSourceModel(phrases);
  setSortRole(PhraseModel::kSortRole);
  setFilterKeyColumn(PhraseModel::kPhrase);
  setFilterCaseSensitivity(Qt::CaseInsensitive);
}

void PhraseFilter::SetPhraseFilter(const QString& text) {
  filter_ = QRegularExpression(QRegularExpression::escape(text),
                               QRegularExpression::CaseInsensitiveOption);
  setFilterRegularExpression(filter_);
}

bool PhraseFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (filter_.pattern().isEmpty()) return true;
  const PhraseTable* table = phrases_->Table();
  if (table == nullptr || sourceParent.isValid()) return false;
  const std::u16string_view phrase = table->At(static_cast<std::size_t>(sourceRow)).phrase;
  const QStringView shown(phrase.data(), static_cast<qsizetype>(phrase.size()));
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  return filter_.matchView(shown).hasMatch();
#else
  return filter_.match(shown).hasMatch();
#endif
}

bool PhraseFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const PhraseTable* table = phrases_->Table();
  if (table == nullptr) return QSortFilterProxyModel::lessThan(left, right);
  const PhraseTable::Entry a = table->At(static_cast<std::size_t>(left.row()));
  const PhraseTable::Entry b = table->At(static_cast<std::size_t>(right.row()));
  // A density is its count over one number of words: it sorts as the count.
  if (left.column() == PhraseModel::kPhrase) return a.phrase < b.phrase;
  return a.count < b.count;
}

void SpanContextModel::SetSpans(std::shared_ptr<const DetailAnalysis> analysis,
                                std::vector<PhraseSpan> spans) {
  beginResetModel();
  analysis_ = std::move(analysis);
  spans_ = std::move(spans);
  endResetModel();
}

int SpanContextModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(spans_.size());
}

int SpanContextModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant SpanContextModel::data(const QModelIndex& index, int role) const {
  if (!analysis_ || !index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) {
    const Qt::Alignment side = index.column() == kLeft   ? Qt::AlignRight
                               : index.column() == kSpan ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    return QVariant::fromValue(side | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  const PhraseSpan& span = SpanAt(index.row());
  const ContextLine line = ContextOf(analysis_->text, static_cast<std::int32_t>(span.offset),
                                     static_cast<std::int32_t>(span.length), kWidth);
  // A phrase may hold a line break's blanks or a tab: shown as spaces too.
  QString shown = line.word;
  for (QChar& c : shown) {
    if (c == u'\t' || c == QChar(0x00A0)) c = u' ';
  }
  return index.column() == kLeft ? line.left : index.column() == kSpan ? shown : line.right;
}

void RepeatModel::SetGroups(std::shared_ptr<const DetailAnalysis> analysis,
                            std::shared_ptr<const std::vector<RepeatGroup>> groups) {
  beginResetModel();
  analysis_ = std::move(analysis);
  groups_ = std::move(groups);
  Order();
  endResetModel();
}

void RepeatModel::SetClosestFirst(bool closestFirst) {
  beginResetModel();
  closestFirst_ = closestFirst;
  Order();
  endResetModel();
}

void RepeatModel::Order() {
  order_.resize(groups_ ? groups_->size() : 0);
  std::iota(order_.begin(), order_.end(), 0U);
  if (closestFirst_) {
    std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
      return (*groups_)[a].distance < (*groups_)[b].distance;
    });
  }
}

const RepeatGroup& RepeatModel::GroupAt(int row) const {
  return (*groups_)[order_[static_cast<std::size_t>(row)]];
}

std::int64_t RepeatModel::WordsInGroups() const {
  std::int64_t words = 0;
  if (groups_) {
    for (const RepeatGroup& group : *groups_) {
      words += static_cast<std::int64_t>(group.occurrences.size());
    }
  }
  return words;
}

int RepeatModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int RepeatModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant RepeatModel::data(const QModelIndex& index, int role) const {
  if (!analysis_ || !groups_ || !index.isValid()) return {};
  const RepeatGroup& group = GroupAt(index.row());
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kWord:
        return TextOf(group.word);
      case kOccurrences:
        return GroupedNumber(static_cast<std::int64_t>(group.occurrences.size()));
      case kDistance:
        return GroupedNumber(group.distance);
      case kContext:
        return RepeatContext(analysis_->text, group, kContextWidth);
      default:
        return {};
    }
  }
  if (role == Qt::TextAlignmentRole &&
      (index.column() == kOccurrences || index.column() == kDistance)) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant RepeatModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kWord:
      return QStringLiteral("Слово");
    case kOccurrences:
      return QStringLiteral("Вхождений");
    case kDistance:
      return QStringLiteral("Расстояние, слов");
    case kContext:
      return QStringLiteral("Контекст");
    default:
      return {};
  }
}
