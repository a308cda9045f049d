// A table of several named columns (the concordance's lines, the
// collocates) copied and saved as the frequency list is: plain lines with
// tabs and an HTML table for the clipboard; an Excel workbook, CSV with ";",
// CSV with "," or TSV for a file, as TableFormatOf and the save dialog choose.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "glossomat/reports/frequency_list_file.h"

struct TableGrid {
  QString sheetName;        // the workbook's sheet
  QStringList header;       // one name per column
  QList<bool> numeric;      // which columns hold numbers (written as numbers in a workbook)
  QList<QStringList> rows;  // one cell per column
};

// The plain lines (cells joined by tabs, a tab or line break in a cell shown
// as a space, LF line ends, no header) and the HTML table (header row first).
QString GridPlainText(const TableGrid& grid);
QString GridHtml(const TableGrid& grid);

// The bytes of a text format: CSV with a UTF-8 byte-order mark, RFC 4180
// quoting and CR LF; TSV without a mark, LF line ends. Both start with the
// header, and a text cell that a spreadsheet would take for a formula gets a
// leading apostrophe, as in the frequency list's files.
QByteArray GridTextBytes(const TableGrid& grid, TableFormat format);

// Writes the grid in `format` to a temporary file beside `fileName`, syncs it
// and renames it into place (see FileIntoPlace). Returns an empty string on
// success, otherwise the reason (a workbook past a sheet's rows or a cell's
// characters is refused). `control` hears how far the save has come and may
// stop it, which leaves the old file as it was.
QString SaveGridFile(const QString& fileName, const TableGrid& grid, TableFormat format,
                     const SaveControl& control = {});

// Several grids saved as one report: a workbook with a sheet for each (named
// by its sheetName), or for a text format a file for each, the first at
// `fileName`, the others beside it named by GridFileName.
QString SaveGridFiles(const QString& fileName, const QList<TableGrid>& grids, TableFormat format,
                      const SaveControl& control = {});
// The text file of grid `index` of a report saved at `fileName`:
// «отчёт.csv», «отчёт-слова.csv».
QString GridFileName(const QString& fileName, const QList<TableGrid>& grids, qsizetype index);
