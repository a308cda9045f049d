/*
 * Turns the frequency list's rows into a table file. ListTable describes the rows once, as two
 * headers and a callback that fills the cells of one row; both TableTextBytes and SaveTableFile
 * build on it, while a workbook comes from WriteFrequencyWorkbook, passed on as a callback.
 * Neither of them calls TableFormatOf, so the caller settles the format by the file's name first.
 */
#include "glossomat/reports/frequency_list_file.h"

#include <QFileInfo>

#include "glossomat/reports/frequency_workbook.h"
#include "table_cells.h"
#include "table_text.h"

namespace {

// The list as the text formats write it.
TextTable ListTable(const QList<FrequencyRow>& rows) {
  // The callback keeps a reference to the rows, so the list must outlive the returned table.
  return {{QStringLiteral("слово"), QStringLiteral("количество")},
          {QStringLiteral("word"), QStringLiteral("count")},
          rows.size(),
          [&rows](qsizetype r, QStringList& cells) {
            // The count skips TextCell: its leading "-" is the sign of a number, and an apostrophe
            // would turn it into text.
            cells << TextCell(rows[r].word) << rows[r].count;
          }};
}

bool IsCsv(TableFormat format) {
  return format == TableFormat::kCsvSemicolon || format == TableFormat::kCsvComma;
}

}  // namespace

TableFormat TableFormatOf(const QString& fileName, TableFormat chosen) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == u"xlsx") return TableFormat::kXlsx;
  if (suffix == u"tsv" || suffix == u"tab") return TableFormat::kTsv;
  // "list.csv" with the workbook format chosen gets ";", since that choice names no separator.
  if (suffix == u"csv") return IsCsv(chosen) ? chosen : TableFormat::kCsvSemicolon;
  return chosen;
}

QByteArray TableTextBytes(const QList<FrequencyRow>& rows, TableFormat format) {
  return TextTableBytes(ListTable(rows), format);
}

QString SaveTableFile(const QString& fileName, const QList<FrequencyRow>& rows, TableFormat format,
                      const SaveControl& control) {
  const QString failure = SaveTableIntoPlace(
      fileName, format, control,
      [&](const QByteArray& path, const QByteArray& folder) {
        return WriteFrequencyWorkbook(rows, path, folder, control);
      },
      ListTable(rows));
  if (failure.isEmpty()) control.Report(100);
  return failure;
}
