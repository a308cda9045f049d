// Cells as the list's and the detail window's table files write them: the
// text formats' quoting and the guard against cells a spreadsheet would read
// as formulas.
#pragma once

#include <QString>

// What spreadsheet programs read as the start of a formula in a cell.
bool LooksLikeFormula(const QString& cell);

// A text cell as a spreadsheet must read it: as text, never as a formula.
QString TextCell(const QString& cell);

// A CSV field, quoted where it holds the separator, a quote or a line break.
QString CsvField(const QString& field, QChar separator);

// A TSV field: its tabs and line breaks become spaces.
QString TsvField(QString field);
