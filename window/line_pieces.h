// A line longer than a few thousand characters is held in the editor's
// document as several blocks: every block after the first carries a mark,
// and the break before such a block (a seam) is no line break of the text.
// The editor lays out and shapes one block at a time, so a key in a long line
// costs a few thousand characters of layout instead of millions.
#pragma once

#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <vector>

class QTextDocument;

namespace line_pieces {

// Where a long line is cut, and from what length a block is cut again.
constexpr int kPieceLength = 2048;
constexpr int kLongestBlock = 4 * kPieceLength;
// A continuation this short joins the block before it, when both fit.
constexpr int kShortestPiece = kPieceLength / 8;

bool IsContinuation(const QTextBlock& block);
QTextBlockFormat ContinuationFormat(QTextBlockFormat format);
QTextBlockFormat LineStartFormat(QTextBlockFormat format);

// Where to cut text into pieces: close to
// every kPieceLength units, after a space where one is near, and never inside
// a surrogate pair or before a combining mark.
std::vector<qsizetype> CutPoints(QStringView text);

// The document positions of the seams, in order, kept in step with the
// document's changes.
class SeamIndex {
 public:
  // Follows one change as QTextDocument::contentsChange reports it.
  void Update(const QTextDocument& document, int from, int removed, int added);
  qsizetype Count() const { return static_cast<qsizetype>(positions_.size()); }
  // Seams at positions in [from, to).
  qsizetype CountBetween(int from, int to) const;
  // The document position of a text position (each line break counting one);
  // a position on a seam lies before it.
  int DocumentPosition(qsizetype textPosition) const;
  const std::vector<int>& Positions() const { return positions_; }

 private:
  std::vector<int> positions_;
};

// Text as the document holds it from `from` on, without the characters at
// the seams.
QString WithoutSeams(const QString& text, int from, const SeamIndex& seams);

}  // namespace line_pieces
