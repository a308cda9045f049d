#include "table_text.h"

#include "glossomat/reports/file_into_place.h"
#include "table_cells.h"

namespace {

QString CsvText(const TextTable& table, QChar separator) {
  QString text(u'\uFEFF');
  const auto line = [&](const QStringList& cells) {
    for (qsizetype c = 0; c < cells.size(); ++c) {
      if (c > 0) text += separator;
      text += CsvField(cells[c], separator);
    }
    text += QStringLiteral("\r\n");
  };
  line(table.csvHeader);
  QStringList cells;
  for (qsizetype r = 0; r < table.rows; ++r) {
    cells.clear();
    table.cellsOf(r, cells);
    line(cells);
  }
  return text;
}

QString TsvText(const TextTable& table) {
  QString text = table.tsvHeader.join(u'\t') + u'\n';
  QStringList cells;
  for (qsizetype r = 0; r < table.rows; ++r) {
    cells.clear();
    table.cellsOf(r, cells);
    for (qsizetype c = 0; c < cells.size(); ++c) {
      if (c > 0) text += u'\t';
      text += TsvField(cells[c]);
    }
    text += u'\n';
  }
  return text;
}

}  // namespace

QByteArray TextTableBytes(const TextTable& table, TableFormat format) {
  switch (format) {
    case TableFormat::kCsvSemicolon:
      return CsvText(table, u';').toUtf8();
    case TableFormat::kCsvComma:
      return CsvText(table, u',').toUtf8();
    case TableFormat::kTsv:
      return TsvText(table).toUtf8();
    case TableFormat::kXlsx:
      break;
  }
  return {};
}

QString SaveStoppedReason() {
  return QStringLiteral("Сохранение остановлено.");
}

QString SaveTableIntoPlace(const QString& fileName, TableFormat format, const SaveControl& control,
                           const WorkbookWriter& workbook, const TextTable& text) {
  FileIntoPlace file(fileName);
  if (!file.Failure().isEmpty()) return file.Failure();
  if (format == TableFormat::kXlsx) {
    // Straight into the temporary file, the library's own temporaries beside
    // it: nothing of ours lands in the system's temporary folder, to fill it
    // or to outlive a killed run there.
    const QString failure = workbook(file.TemporaryName(), file.FolderName());
    if (!failure.isEmpty()) return failure;
  } else {
    const QByteArray bytes = TextTableBytes(text, format);
    control.Report(50);
    if (control.Stopped()) return SaveStoppedReason();
    if (!file.Write(bytes)) return file.Failure();
  }
  // The last moment a stop can keep the old file: the rename is not undone.
  if (control.Stopped()) return SaveStoppedReason();
  control.Report(95);
  if (!file.Commit()) return file.Failure();
  return {};
}
