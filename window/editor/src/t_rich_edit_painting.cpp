// Painting: the lines in view, each from its layout, with the marks, the
// selection and the caret; the marks as formats of the lines they meet.
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>

#include "glossomat/editor/rich_edit_marks.h"
#include "glossomat/editor/t_rich_edit.h"
#include "rich_edit_units.h"

using glossomat::editor::detail::kMargin;
using glossomat::editor::detail::Signed;
using glossomat::editor::detail::Unsigned;

void TRichEdit::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setClipRect(event->rect());
  const QPalette& colours = palette();
  painter.setPen(colours.text().color());
  const qsizetype first = FirstLineInView();
  const auto lines = Signed(store_.LineCount());
  const int horizontal = horizontalScrollBar()->value();
  const qsizetype selectionStart = SelectionStart();
  const qsizetype selectionEnd = SelectionEnd();
  QTextCharFormat selected;
  selected.setBackground(colours.brush(QPalette::Highlight));
  selected.setForeground(colours.brush(QPalette::HighlightedText));
  const bool drawCaret = hasFocus() && caretShown_ && !readOnly_;
  const qsizetype caretLine = Signed(store_.LineOf(Unsigned(caret_)));
  // The columns long lines are laid out at follow the view when it leaves them.
  const qsizetype viewColumn = ViewColumn();
  const auto viewColumns = static_cast<qsizetype>(viewport()->width() / charWidth_) + 1;
  layouts_->FollowView(viewColumn, viewColumns);
  for (qsizetype row = 0;; ++row) {
    const qsizetype line = first + row;
    const int top = static_cast<int>(row) * lineHeight_ + kMargin;
    if (line >= lines || top >= viewport()->height()) break;
    const auto lineStart = Signed(store_.LineStart(Unsigned(line)));
    const auto lineEnd = Signed(store_.LineEnd(Unsigned(line)));
    const glossomat::editor::LineLayout& laidOut =
        layouts_->Of(line, viewColumn, viewColumn, false);
    const QPointF origin(laidOut.x + kMargin - horizontal, top);
    QList<QTextLayout::FormatRange> selections;
    const qsizetype windowStart = lineStart + laidOut.from;
    const qsizetype windowEnd = lineStart + laidOut.to;
    // Marks first: the selection paints over them.
    if (!marks_.empty()) AppendMarkedRanges(marks_, windowStart, windowEnd, selections);
    const qsizetype from = std::max(selectionStart, windowStart);
    const qsizetype to = std::min(selectionEnd, windowEnd);
    if (from < to) {
      selections.append(
          {static_cast<int>(from - windowStart), static_cast<int>(to - from), selected});
    }
    laidOut.layout->draw(&painter, origin, selections);
    // A selected line break shows as a little space after the line.
    if (selectionStart <= lineEnd && selectionEnd > lineEnd && laidOut.to == lineEnd - lineStart) {
      const QTextLine textLine = laidOut.layout->lineAt(0);
      const qreal end = textLine.isValid() ? textLine.naturalTextWidth() : 0;
      painter.fillRect(QRectF(origin.x() + end, top, charWidth_ / 2, lineHeight_),
                       colours.brush(QPalette::Highlight));
    }
    if (drawCaret && line == caretLine) {
      const qsizetype column = caret_ - windowStart;
      if (column >= 0 && column <= laidOut.to - laidOut.from) {
        const int shift = layouts_->Preedit().isEmpty() ? 0 : preeditCursor_;
        laidOut.layout->drawCursor(&painter, origin, static_cast<int>(column) + shift, 1);
      }
    }
  }
}

void TRichEdit::SetMarkedRanges(std::vector<std::pair<qsizetype, qsizetype>> ranges) {
  marks_ = std::move(ranges);
  viewport()->update();
}

void AppendMarkedRanges(const std::vector<std::pair<qsizetype, qsizetype>>& marks,
                        qsizetype windowStart, qsizetype windowEnd,
                        QList<QTextLayout::FormatRange>& formats) {
  QTextCharFormat marked;
  marked.setBackground(kMarkedRangeColour);
  // In text order and apart, the marks' ends are in order too: the first
  // that ends past the window's start is the first to meet it.
  auto mark = std::upper_bound(marks.begin(), marks.end(), windowStart,
                               [](qsizetype start, const std::pair<qsizetype, qsizetype>& m) {
                                 return start < m.first + m.second;
                               });
  for (; mark != marks.end() && mark->first < windowEnd; ++mark) {
    const qsizetype from = std::max(mark->first, windowStart);
    const qsizetype to = std::min(mark->first + mark->second, windowEnd);
    if (from < to) {
      formats.append({static_cast<int>(from - windowStart), static_cast<int>(to - from), marked});
    }
  }
}
