#include <algorithm>

#include "glossomat/editor/rich_edit_marks.h"
#include "glossomat/editor/t_rich_edit.h"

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
