/*
 * Feeds three lists: phrases with their counts and densities, spans of text in their context, and
 * groups of repeated words. PhraseModel hands its rows to the base model through a PhraseSource
 * and formats them in Cell, while the other two are plain tables that format their data on
 * request. Spans and groups are read against the analysed text, so each setter takes them together
 * with their analysis. RepeatModel sorts a list of indexes and leaves the shared groups as they
 * are.
 */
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

// The phrases as the worker reads them, sharing their table.
class PhraseSource : public RowSource {
 public:
  // `words` is the number of words in each phrase of the table and `textWords` that of the whole
  // text; both are kept for the density alone.
  PhraseSource(std::shared_ptr<const PhraseTable> table, int words, std::int64_t textWords)
      : table_(std::move(table)), words_(words), textWords_(textWords) {}
  int Rows() const override { return static_cast<int>(table_->Count()); }
  std::u16string_view Text(int row) const override {
    return table_->At(static_cast<std::size_t>(row)).phrase;
  }
  // The column is ignored. Besides the count, a density depends only on values common to the whole
  // table, so the count orders that column too.
  std::int64_t Number(int row, int) const override {
    return table_->At(static_cast<std::size_t>(row)).count;
  }
  QString FileCell(int row, int column, QChar decimalPoint) const override {
    const PhraseTable::Entry entry = table_->At(static_cast<std::size_t>(row));
    if (column == PhraseModel::kPhrase) return TextOf(entry.phrase);
    if (column == PhraseModel::kCount) return QString::number(entry.count);
    return QString::number(glossomat::phrases::PhraseDensity(entry.count, words_, textWords_), 'f',
                           2)
        .replace(u'.', decimalPoint);
  }

 private:
  std::shared_ptr<const PhraseTable> table_;
  int words_;
  std::int64_t textWords_;
};

}  // namespace

// A table passed in takes precedence over the one `phrases` holds for this number of words. With
// neither, or without an analysis, the list has no source.
void PhraseModel::SetPhrases(std::shared_ptr<const DetailAnalysis> analysis,
                             std::shared_ptr<const DetailPhrases> phrases, int words,
                             std::shared_ptr<const PhraseTable> table) {
  analysis_ = std::move(analysis);
  words_ = words;
  // The pointer made here holds a share in `phrases` while it points at the table inside, so
  // nothing is copied.
  if (!table && phrases) {
    // One of the phrases' own tables, living as long as they do.
    table = std::shared_ptr<const PhraseTable>(phrases, &phrases->Phrases(words));
  }
  table_ = std::move(table);
  // Set last, since Cell reads table_, words_ and analysis_ for the source's rows. It dereferences
  // the two pointers unchecked, which is why both are required here.
  SetSource(table_ && analysis_
                ? std::make_shared<const PhraseSource>(table_, words_, analysis_->stats.Words)
                : nullptr);
}

int PhraseModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

// `ref.row` is a place in the table, whatever order the view shows. The child is not used, as
// phrases have no second level.
QVariant PhraseModel::Cell(SourceRef ref, int column, int role) const {
  const PhraseTable::Entry entry = table_->At(static_cast<std::size_t>(ref.row));
  const double density =
      glossomat::phrases::PhraseDensity(entry.count, words_, analysis_->stats.Words);
  if (role == Qt::DisplayRole) {
    switch (column) {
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
  // The count is given as a number because its shown text would sort wrongly: "1 200" comes before
  // "900" as text. The density sorts by the count as well.
  if (role == kSortRole) {
    if (column == kPhrase) return TextOf(entry.phrase);
    return static_cast<qlonglong>(entry.count);
  }
  if (role == Qt::TextAlignmentRole && column != kPhrase) {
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

// The spans' offsets and lengths must refer to the text of this same `analysis`. Both are replaced
// within one reset, so no cell is read from a mismatched pair.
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
  // Other roles leave here, before the context is worked out.
  if (role != Qt::DisplayRole) return {};
  const PhraseSpan& span = SpanAt(index.row());
  // Built anew for each cell, though a cell shows just one of its three parts.
  const ContextLine line = ContextOf(analysis_->text, static_cast<std::int32_t>(span.offset),
                                     static_cast<std::int32_t>(span.length), kWidth);
  // A phrase may hold a line break's blanks or a tab: shown as spaces too.
  QString shown = line.word;
  // Works on a copy, as `line` is constant. Each tab or no-break space becomes one space, so the
  // length stays the same; the contexts on either side are not touched here.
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
  // Done inside the reset because rowCount is the size of order_: the row count and the groups
  // must change together.
  Order();
  endResetModel();
}

// This is a full reset, even if the value is the same, so a view drops its selection instead of
// carrying it to the new places.
void RepeatModel::SetClosestFirst(bool closestFirst) {
  beginResetModel();
  closestFirst_ = closestFirst;
  Order();
  endResetModel();
}

// Fills order_ with the group shown in each row. Callers must be within a model reset, since both
// the number of rows and their meaning may change. Without groups it is left empty.
void RepeatModel::Order() {
  order_.resize(groups_ ? groups_->size() : 0);
  // Starts from the groups' own order each time, so turning the sorting off restores it and an
  // earlier arrangement leaves no trace.
  std::iota(order_.begin(), order_.end(), 0U);
  if (closestFirst_) {
    // Stable, so equal distances keep the groups' order: distances 5, 2, 5 give rows for groups 1,
    // 0, 2.
    std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
      return (*groups_)[a].distance < (*groups_)[b].distance;
    });
  }
}

// Goes from the row through order_ to the group. The groups must be set and the row must be below
// rowCount.
const RepeatGroup& RepeatModel::GroupAt(int row) const {
  return (*groups_)[order_[static_cast<std::size_t>(row)]];
}

// Adds up the occurrences of the groups, whatever their order: groups of 2 and 3 give 5. Without
// groups the sum is 0.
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
        // The context is put together only when this column is asked for, so long lists cost
        // nothing until their rows are shown.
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
