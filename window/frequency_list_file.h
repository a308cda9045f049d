// Saves the frequency list as a table file for spreadsheets: CSV, or TSV when
// the file name ends in ".tsv" or ".tab".
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "frequency_rows.h"

enum class TableFormat { kCsv, kTsv };

// The format the file name asks for (by its extension, case ignored).
TableFormat TableFormatOf(const QString& fileName);

// The file's bytes. CSV: a UTF-8 byte order mark (spreadsheet programs read
// UTF-8 as a legacy code page without it), the header "word,count", fields
// quoted as RFC 4180 says, lines ending with CR LF. TSV: the header
// "word\tcount", UTF-8 without a mark, LF line ends, as glossomat-cli's
// --format tsv writes; a tab or line break inside a field becomes a space,
// since TSV has no quoting.
QByteArray TableFileBytes(const QList<FrequencyRow>& rows, TableFormat format);

// Writes the rows to a temporary file beside fileName and renames it into
// place, so a failed save never leaves half a file. Returns an empty string
// on success, otherwise the reason.
QString SaveTableFile(const QString& fileName, const QList<FrequencyRow>& rows);
