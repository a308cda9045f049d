/*
 * Makes single cells fit for table files: an apostrophe before text that would read as a formula,
 * quotes for CSV, spaces for TSV.
 */
#include "table_cells.h"

bool LooksLikeFormula(const QString& cell) {
  return cell.startsWith(u'=') || cell.startsWith(u'+') || cell.startsWith(u'-') ||
         cell.startsWith(u'@');
}

QString TextCell(const QString& cell) {
  // "-5" becomes "'-5" here, so callers keep number cells away from this function.
  return LooksLikeFormula(cell) ? u'\'' + cell : cell;
}

QString CsvField(const QString& field, QChar separator) {
  const bool needsQuotes = field.contains(separator) || field.contains(u'"') ||
                           field.contains(u'\r') || field.contains(u'\n');
  if (!needsQuotes) return field;
  QString quoted = field;
  // Inner quotes are doubled before the outer pair is added: a"b becomes "a""b".
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

QString TsvField(QString field) {
  // Each character gives one space, so a CR LF pair becomes two.
  for (const char16_t c : {u'\t', u'\r', u'\n'}) field.replace(QChar(c), u' ');
  return field;
}
