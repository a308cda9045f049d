#include "line_pieces.h"

#include <QTextDocument>
#include <algorithm>

namespace line_pieces {

namespace {

// A mark of our own on the block format: undo, redo and copies keep it.
constexpr int kContinuationProperty = QTextFormat::UserProperty + 0x4C50;

// How far back from a cut point a space is looked for.
constexpr qsizetype kSpaceSearch = 512;

bool CanCutBefore(QStringView text, qsizetype at) {
  const QChar next = text[at];
  return !next.isLowSurrogate() && !next.isMark();
}

}  // namespace

bool IsContinuation(const QTextBlock& block) {
  return block.isValid() && block.blockFormat().boolProperty(kContinuationProperty);
}

QTextBlockFormat ContinuationFormat(QTextBlockFormat format) {
  format.setProperty(kContinuationProperty, true);
  return format;
}

QTextBlockFormat LineStartFormat(QTextBlockFormat format) {
  format.clearProperty(kContinuationProperty);
  return format;
}

std::vector<qsizetype> CutPoints(QStringView text) {
  std::vector<qsizetype> cuts;
  qsizetype from = 0;
  while (text.size() - from > kPieceLength) {
    qsizetype cut = from + kPieceLength;
    qsizetype spaced = cut;
    while (spaced > cut - kSpaceSearch && !text[spaced - 1].isSpace()) --spaced;
    if (spaced > cut - kSpaceSearch) cut = spaced;
    while (cut > from + 1 && !CanCutBefore(text, cut)) --cut;
    cuts.push_back(cut);
    from = cut;
  }
  return cuts;
}

void SeamIndex::Update(const QTextDocument& document, int from, int removed, int added) {
  // Seams in the replaced stretch are gone, those after it move.
  const auto first = std::lower_bound(positions_.begin(), positions_.end(), from - 1);
  const auto last = std::lower_bound(first, positions_.end(), from + removed + 1);
  const int shift = added - removed;
  std::vector<int> after(last, positions_.end());
  for (int& position : after) position += shift;
  positions_.erase(first, positions_.end());
  // Blocks in the new stretch, and the one after it, may start at seams.
  for (QTextBlock block = document.findBlock(std::max(0, from - 1));
       block.isValid() && block.position() <= from + added + 1; block = block.next()) {
    if (block.position() > 0 && block.position() - 1 >= from - 1 && IsContinuation(block)) {
      positions_.push_back(block.position() - 1);
    }
  }
  positions_.insert(positions_.end(), after.begin(), after.end());
  positions_.erase(std::unique(positions_.begin(), positions_.end()), positions_.end());
}

qsizetype SeamIndex::CountBetween(int from, int to) const {
  const auto first = std::lower_bound(positions_.begin(), positions_.end(), from);
  return std::lower_bound(first, positions_.end(), to) - first;
}

int SeamIndex::DocumentPosition(qsizetype textPosition) const {
  // Seam i lies at text position positions_[i] - i; those before the wanted
  // position push it on by one each.
  qsizetype lo = 0;
  qsizetype hi = Count();
  while (lo < hi) {
    const qsizetype mid = (lo + hi) / 2;
    if (positions_[static_cast<std::size_t>(mid)] - mid < textPosition) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return static_cast<int>(textPosition + lo);
}

QString WithoutSeams(const QString& text, int from, const SeamIndex& seams) {
  const auto& positions = seams.Positions();
  auto seam = std::lower_bound(positions.begin(), positions.end(), from);
  const int to = from + static_cast<int>(text.size());
  if (seam == positions.end() || *seam >= to) return text;
  QString result;
  result.reserve(text.size());
  qsizetype copied = 0;
  for (; seam != positions.end() && *seam < to; ++seam) {
    const qsizetype at = *seam - from;
    result.append(QStringView(text).mid(copied, at - copied));
    copied = at + 1;
  }
  result.append(QStringView(text).mid(copied));
  return result;
}

}  // namespace line_pieces
