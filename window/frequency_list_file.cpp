/*
 * Turns frequency rows into CSV or TSV bytes and saves them, the format coming from the file name.
 * The whole content is built in memory and written through QSaveFile, so a file already under that
 * name stays untouched until commit().
 */
#include "frequency_list_file.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// A field is quoted only when it holds a comma, quote or line break, and inner quotes are doubled:
// a"b becomes "a""b".
QString CsvField(const QString& field) {
  const bool needsQuotes = field.contains(u',') || field.contains(u'"') || field.contains(u'\r') ||
                           field.contains(u'\n');
  if (!needsQuotes) return field;
  QString quoted = field;
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

QString TsvField(QString field) {
  for (const char16_t c : {u'\t', u'\r', u'\n'}) field.replace(QChar(c), u' ');
  return field;
}

}  // namespace

TableFormat TableFormatOf(const QString& fileName) {
  // Only the part after the last dot counts, so "a.b.TSV" is TSV; a name without an extension is
  // CSV.
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  return suffix == u"tsv" || suffix == u"tab" ? TableFormat::kTsv : TableFormat::kCsv;
}

QByteArray TableFileBytes(const QList<FrequencyRow>& rows, TableFormat format) {
  QString text;
  if (format == TableFormat::kCsv) {
    text = QStringLiteral("\uFEFFword,count\r\n");
    for (const FrequencyRow& row : rows)
      text += CsvField(row.word) + u',' + CsvField(row.count) + QStringLiteral("\r\n");
  } else {
    text = QStringLiteral("word\tcount\n");
    for (const FrequencyRow& row : rows)
      text += TsvField(row.word) + u'\t' + TsvField(row.count) + u'\n';
  }
  return text.toUtf8();
}

QString SaveTableFile(const QString& fileName, const QList<FrequencyRow>& rows) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  const QByteArray bytes = TableFileBytes(rows, TableFormatOf(fileName));
  // A short write counts as a failure too. The reason is read before the cancel, so that it is the
  // write's own.
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString();
  return {};
}
