// The marked ranges of the input editor (TRichEdit::SetMarkedRanges) as the
// formats its paint draws a line with.
#pragma once

#include <QColor>
#include <QList>
#include <QTextLayout>
#include <utility>
#include <vector>

// The marks' background: a light amber that the text stays readable on and
// the selection's highlight stands apart from.
inline const QColor kMarkedRangeColour(255, 214, 102);

// Appends a background format for each part of a mark that lies in the laid
// out window [windowStart, windowEnd) of a line, as offsets into it. Only
// the marks that meet the window are looked at.
void AppendMarkedRanges(const std::vector<std::pair<qsizetype, qsizetype>>& marks,
                        qsizetype windowStart, qsizetype windowEnd,
                        QList<QTextLayout::FormatRange>& formats);
