// Reads back the cells of a workbook's first sheet, as a spreadsheet program
// would: the zip's entries inflated with zlib, the sheet's XML parsed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

struct WorkbookCell {
  QString text;
  bool isNumber = false;

  bool operator==(const WorkbookCell&) const = default;
};

struct WorkbookSheet {
  QList<QList<WorkbookCell>> rows;  // from the first row, each from column A
  QByteArray sheetXml;
  QByteArray stylesXml;
  bool readable = false;
};

// The entries of a zip archive by name; empty if it is none.
QMap<QString, QByteArray> ZipEntries(const QByteArray& zip);

WorkbookSheet ReadFirstSheet(const QByteArray& xlsx);
