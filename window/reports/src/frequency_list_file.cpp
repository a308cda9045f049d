#include "glossomat/reports/frequency_list_file.h"

#include <QFileInfo>

#include "glossomat/reports/file_into_place.h"
#include "glossomat/reports/frequency_workbook.h"
#include "table_cells.h"

namespace {

QString CsvText(const QList<FrequencyRow>& rows, QChar separator) {
  QString text = u'\uFEFF' + QStringLiteral("слово") + separator + QStringLiteral("количество\r\n");
  for (const FrequencyRow& row : rows) {
    text += CsvField(TextCell(row.word), separator) + separator + CsvField(row.count, separator) +
            QStringLiteral("\r\n");
  }
  return text;
}

QString TsvText(const QList<FrequencyRow>& rows) {
  QString text = QStringLiteral("word\tcount\n");
  for (const FrequencyRow& row : rows)
    text += TsvField(TextCell(row.word)) + u'\t' + TsvField(row.count) + u'\n';
  return text;
}

bool IsCsv(TableFormat format) {
  return format == TableFormat::kCsvSemicolon || format == TableFormat::kCsvComma;
}

}  // namespace

TableFormat TableFormatOf(const QString& fileName, TableFormat chosen) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == u"xlsx") return TableFormat::kXlsx;
  if (suffix == u"tsv" || suffix == u"tab") return TableFormat::kTsv;
  if (suffix == u"csv") return IsCsv(chosen) ? chosen : TableFormat::kCsvSemicolon;
  return chosen;
}

QByteArray TableTextBytes(const QList<FrequencyRow>& rows, TableFormat format) {
  switch (format) {
    case TableFormat::kCsvSemicolon:
      return CsvText(rows, u';').toUtf8();
    case TableFormat::kCsvComma:
      return CsvText(rows, u',').toUtf8();
    case TableFormat::kTsv:
      return TsvText(rows).toUtf8();
    case TableFormat::kXlsx:
      break;
  }
  return {};
}

QString SaveTableFile(const QString& fileName, const QList<FrequencyRow>& rows, TableFormat format,
                      const SaveControl& control) {
  const QString stopped = QStringLiteral("Сохранение остановлено.");
  FileIntoPlace file(fileName);
  if (!file.Failure().isEmpty()) return file.Failure();
  if (format == TableFormat::kXlsx) {
    // The workbook is written straight into the temporary file, its own
    // temporaries beside it: nothing of ours lands in the system's
    // temporary folder, to fill it or to outlive a killed run there.
    const QString failure =
        WriteFrequencyWorkbook(rows, file.TemporaryName(), file.FolderName(), control);
    if (!failure.isEmpty()) return failure;
  } else {
    const QByteArray bytes = TableTextBytes(rows, format);
    control.Report(50);
    if (control.Stopped()) return stopped;
    if (!file.Write(bytes)) return file.Failure();
  }
  // The last moment a stop can keep the old file: the rename is not undone.
  if (control.Stopped()) return stopped;
  control.Report(95);
  if (!file.Commit()) return file.Failure();
  control.Report(100);
  return {};
}
