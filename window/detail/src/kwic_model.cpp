/*
 * Serves a concordance to a table view, one row for each occurrence of the chosen forms, split
 * into left context, word and right context. SetForms replaces the rows, SetSortKey reorders them
 * and SetWidth sets how much context each one shows. A row is kept as a reference into the
 * analysis's word list, and a cell's text is cut from the analysed text only when the view asks
 * for it. The model therefore shares ownership of the analysis for as long as it has rows.
 */
#include "glossomat/detail/kwic_model.h"

#include <QColor>
#include <algorithm>

namespace {

using glossomat::concordance::KwicLine;
using glossomat::concordance::TextWord;

// The view borrows the string's buffer without a copy, so `text` must outlive it and stay
// unchanged meanwhile.
std::u16string_view ViewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString QStringOf(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The key word's colour: the links' blue, dark enough on white and on a
// selected row's highlight alike as the text is bold too.
const QColor kKeyColour(0x1a, 0x4f, 0xa0);

}  // namespace

// `chosen` is indexed by FormId. An absent analysis, or one without its words, leaves a valid
// empty model.
void KwicModel::SetForms(std::shared_ptr<const DetailAnalysis> analysis,
                         const std::vector<bool>& chosen) {
  beginResetModel();
  analysis_ = std::move(analysis);
  lines_.clear();
  longestKey_ = 0;
  if (analysis_ && analysis_->words) {
    const glossomat::concordance::TextWords& words = *analysis_->words;
    lines_ = glossomat::concordance::OccurrencesOf(words, chosen);
    // Finds the length of the longest chosen form, 0 when there is none: chosen forms of 3 and 7
    // units give 7, however long the unchosen ones are.
    for (std::size_t form = 0; form < chosen.size(); ++form) {
      if (chosen[form]) {
        longestKey_ = std::max(
            longestKey_,
            static_cast<int>(words.Form(static_cast<glossomat::concordance::FormId>(form)).size()));
      }
    }
    // Sorted before the reset ends, so a view first sees the rows in order. A key set earlier,
    // while there were no rows, takes effect here.
    glossomat::concordance::SortOccurrences(words, sortKey_, lines_);
  }
  endResetModel();
}

void KwicModel::SetViewFont(const QFont& font) {
  keyFont_ = font;
  keyFont_.setBold(true);
}

void KwicModel::SetSortKey(glossomat::concordance::SortKey key) {
  sortKey_ = key;
  if (!analysis_ || !analysis_->words || lines_.empty()) return;
  emit layoutAboutToBeChanged();
  glossomat::concordance::SortOccurrences(*analysis_->words, sortKey_, lines_);
  emit layoutChanged();
}

// The request is clamped before it is compared, so asking for more when the width is already at
// its maximum signals nothing.
void KwicModel::SetWidth(int characters) {
  characters = std::clamp(characters, glossomat::concordance::kMinContext,
                          glossomat::concordance::kMaxContext);
  if (characters == width_) return;
  width_ = characters;
  // The rows stay and only their text changes. With no rows the last index would be row -1, hence
  // the test.
  if (!lines_.empty()) emit dataChanged(index(0, kLeft), index(rowCount() - 1, kRight));
}

// Needs a row within lines_. SetForms fills lines_ only when the analysis has its words, so a
// valid row also means that both pointers are set.
const TextWord& KwicModel::WordOf(int row) const {
  return analysis_->words->At(lines_[static_cast<std::size_t>(row)]);
}

KwicLine KwicModel::LineOf(int row) const {
  return glossomat::concordance::KwicLineOf(ViewOf(analysis_->text), WordOf(row), width_);
}

std::int32_t KwicModel::PositionOf(int row) const {
  return WordOf(row).start;
}

std::int32_t KwicModel::LengthOf(int row) const {
  return WordOf(row).length;
}

int KwicModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int KwicModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant KwicModel::data(const QModelIndex& index, int role) const {
  if (!analysis_ || !index.isValid() || index.row() >= rowCount()) return {};
  const int column = index.column();
  switch (role) {
    case Qt::TextAlignmentRole: {
      // The two contexts are aligned towards the middle column, so that they meet the word from
      // both sides.
      const Qt::Alignment side = column == kLeft  ? Qt::AlignRight
                                 : column == kKey ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
      return QVariant::fromValue(side | Qt::AlignVCenter);
    }
    // Other columns answer nothing for the font and colour, which leaves them with the view's own.
    case Qt::FontRole:
      return column == kKey ? QVariant(keyFont_) : QVariant();
    case Qt::ForegroundRole:
      return column == kKey ? QVariant(kKeyColour) : QVariant();
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
      const TextWord& word = WordOf(index.row());
      if (column == kKey) {
        // Cut from the text itself by position: start 10 and length 4 give units 10 to 13 as they
        // are written there.
        return analysis_->text.mid(word.start, word.length);
      }
      // The context is worked out afresh for each side cell; the word's column has returned before
      // this.
      const KwicLine line = LineOf(index.row());
      return QStringOf(column == kLeft ? line.left : line.right);
    }
    default:
      return {};
  }
}

QVariant KwicModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kLeft:
      return QStringLiteral("Левый контекст");
    case kKey:
      return QStringLiteral("Слово");
    case kRight:
      return QStringLiteral("Правый контекст");
    default:
      return {};
  }
}
