// The frequency list read back as a table: each line "word - count" of the
// list becomes a row of two cells. The list is an editor the user may have
// changed, so a line that does not end in " - " and a whole number keeps its
// whole text in the first cell and leaves the count empty.
#pragma once

#include <QList>
#include <QString>

struct FrequencyRow {
  QString word;
  QString count;  // decimal digits, "-" first for a negative count; empty if the line had none

  bool operator==(const FrequencyRow&) const = default;
};

// One row per line of the list's text (lines end with LF or CR LF; the empty
// piece after the final line break is no row).
QList<FrequencyRow> FrequencyRowsOf(const QString& listText);
