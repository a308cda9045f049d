// What the list's and the grids' table files share: their text formats'
// bytes and the save into place, with the one choice of format each.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "glossomat/reports/frequency_list_file.h"

// A table as the text formats write it: the header's cells, as CSV's and as
// TSV's first line, then row by row the cells as a spreadsheet must read them
// (text cells guarded against formulas), put into `cells`.
struct TextTable {
  QStringList csvHeader;
  QStringList tsvHeader;
  qsizetype rows = 0;
  std::function<void(qsizetype row, QStringList& cells)> cellsOf;
};

// CSV: a UTF-8 byte order mark, RFC 4180 quoting, CR LF. TSV: no mark, a
// cell's tabs and line breaks as spaces, LF. Nothing for a workbook.
QByteArray TextTableBytes(const TextTable& table, TableFormat format);

// Writes a workbook into the file `path` (the library opens it by name),
// its own temporaries in `folder`; the reason it could not, or empty.
using WorkbookWriter = std::function<QString(const QByteArray& path, const QByteArray& folder)>;

// Writes the file in `format` beside `fileName` (the workbook by `workbook`,
// a text format as `text` gives it) and puts it into place (see
// FileIntoPlace). `control` may stop it until the rename, which leaves the
// old file as it was. The reason it failed, or empty.
QString SaveTableIntoPlace(const QString& fileName, TableFormat format, const SaveControl& control,
                           const WorkbookWriter& workbook, const TextTable& text);

// What a stopped save says.
QString SaveStoppedReason();
