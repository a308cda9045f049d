/*
 * Presents the words of an analysis grouped by lemma as a tree of two levels, and the words
 * without a dictionary entry as a flat table. LemmaSource gives the base model plain texts and
 * numbers to filter and order by, while Cell turns a SourceRef into what the view shows. Forms and
 * unknown words are both held as indexes into the analysis's word list, through which their texts
 * and counts are found. Each model shares ownership of the analysis, since its groups and lists
 * live inside it.
 */
#include "lemma_models.h"

#include "detail_lemmas.h"
#include "glossomat/reports/russian_numbers.h"

namespace {

QString TextOf(std::u16string_view word) {
  return QString(reinterpret_cast<const QChar*>(word.data()), static_cast<qsizetype>(word.size()));
}

// The lemmas and their forms as the worker reads them.
class LemmaSource : public RowSource {
 public:
  // The analysis must have its lemmas, which SetAnalysis checks before it makes a source.
  explicit LemmaSource(std::shared_ptr<const DetailAnalysis> analysis)
      : analysis_(std::move(analysis)), lemmas_(*analysis_->lemmas) {}
  int Rows() const override { return static_cast<int>(lemmas_.GroupCount()); }
  std::u16string_view Text(int row) const override { return Group(row).lemma; }
  // Every column but the number of forms gives the count. That orders densities too, as they share
  // one total of words.
  std::int64_t Number(int row, int column) const override {
    return column == LemmaTreeModel::kForms ? Group(row).formCount : Group(row).count;
  }
  int Children(int row) const override { return static_cast<int>(Group(row).formCount); }
  std::u16string_view ChildText(int row, int child) const override {
    return analysis_->Word(Form(row, child));
  }
  // A form has no forms: by their number forms keep their order.
  std::int64_t ChildNumber(int row, int child, int column) const override {
    return column == LemmaTreeModel::kForms ? 0 : analysis_->Count(Form(row, child));
  }
  QString FileCell(int row, int column, QChar decimalPoint) const override {
    const glossomat::lemmas::LemmaGroup& group = Group(row);
    switch (column) {
      case LemmaTreeModel::kWord:
        return TextOf(group.lemma);
      case LemmaTreeModel::kCount:
        return QString::number(group.count);
      case LemmaTreeModel::kForms:
        return QString::number(group.formCount);
      default:
        // QString::number writes a dot whatever the locale, so one replacement is enough: 1.5
        // becomes 1.50, then 1,50 if decimalPoint is a comma.
        return QString::number(glossomat::textmetrics::Density(group.count, analysis_->stats.Words),
                               'f', 2)
            .replace(u'.', decimalPoint);
    }
  }

  const glossomat::lemmas::LemmaGroup& Group(int row) const {
    return lemmas_.Group(static_cast<std::size_t>(row));
  }
  // Turns a child's place within its lemma into an index in the analysis's word list: if a lemma's
  // forms are words 4, 9 and 17, child 1 is word 9. The place is not checked here and must be
  // below Children(row).
  std::size_t Form(int row, int child) const {
    return lemmas_.grouped.FormsOf(Group(row))[static_cast<std::size_t>(child)];
  }

 private:
  // Declared before lemmas_, whose initialiser reads this member. It also keeps alive the object
  // lemmas_ refers to, even if the model has gone on to another analysis.
  std::shared_ptr<const DetailAnalysis> analysis_;
  const DetailLemmas& lemmas_;
};

}  // namespace

// The model's analysis and its source are replaced together, because Cell takes groups from the
// one and counts from the other. Without lemmas the source is null.
void LemmaTreeModel::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  analysis_ = std::move(analysis);
  SetSource(analysis_ && analysis_->lemmas ? std::make_shared<const LemmaSource>(analysis_)
                                           : nullptr);
}

const DetailLemmas* LemmaTreeModel::Lemmas() const {
  return analysis_ ? analysis_->lemmas.get() : nullptr;
}

// The parent is ignored on purpose: rows of forms have the same columns as rows of lemmas, and
// zero columns under a lemma would leave its forms unseen.
int LemmaTreeModel::columnCount(const QModelIndex&) const {
  return kColumnCount;
}

std::vector<int> LemmaTreeModel::WordsOf(const QModelIndex& index) const {
  const SourceRef ref = RefOf(index);
  // A negative row means the index stands for nothing in the source; a negative child, below,
  // means the lemma itself.
  if (ref.row < 0) return {};
  // The cast holds because SetAnalysis gives the base no other kind of source.
  const auto* source = static_cast<const LemmaSource*>(Source());
  if (ref.child >= 0) return {static_cast<int>(source->Form(ref.row, ref.child))};
  // A lemma whose forms are words 4, 9 and 17 gives all three, while its second child's row gives
  // just 9.
  const auto forms = Lemmas()->grouped.FormsOf(source->Group(ref.row));
  return std::vector<int>(forms.begin(), forms.end());
}

// `ref` names a row of the source, not a place in the view. A form's row shows its own count, and
// its density is reckoned against the whole text rather than against its lemma.
QVariant LemmaTreeModel::Cell(SourceRef ref, int column, int role) const {
  const auto* source = static_cast<const LemmaSource*>(Source());
  const bool lemmaRow = ref.child < 0;
  const glossomat::lemmas::LemmaGroup& group = source->Group(ref.row);
  const std::int64_t count =
      lemmaRow ? group.count : analysis_->Count(source->Form(ref.row, ref.child));
  const double density = glossomat::textmetrics::Density(count, analysis_->stats.Words);
  const std::uint32_t forms = lemmaRow ? group.formCount : 0;
  if (role == Qt::DisplayRole) {
    switch (column) {
      case kWord:
        return lemmaRow ? TextOf(group.lemma)
                        : analysis_->WordText(source->Form(ref.row, ref.child));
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
  // Plain numbers are given for sorting, since the shown ones are text, in which "10" would come
  // before "9".
  if (role == kSortRole) {
    if (column == kWord) return Cell(ref, column, Qt::DisplayRole);
    if (column == kForms) return forms;
    if (column == kCount) return static_cast<qlonglong>(count);
    return density;
  }
  if (role == Qt::TextAlignmentRole && column != kWord) {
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

void UnknownWordModel::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  beginResetModel();
  analysis_ = std::move(analysis);
  endResetModel();
}

// Zero under a valid parent, since the table has no second level, and zero for an analysis without
// lemmas.
int UnknownWordModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !analysis_ || !analysis_->lemmas) return 0;
  return static_cast<int>(analysis_->lemmas->unknownWords.size());
}

int UnknownWordModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant UnknownWordModel::data(const QModelIndex& index, int role) const {
  if (!analysis_ || !analysis_->lemmas || !index.isValid()) return {};
  // The list holds word indexes: if it begins 7, 3, row 0 shows word 7. Rows follow the list's own
  // order, and the row is not checked against its length.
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
