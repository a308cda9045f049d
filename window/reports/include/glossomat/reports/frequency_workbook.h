// The frequency list as an Excel workbook: one sheet, the header "слово",
// "количество" in bold and frozen, each word as text (never a formula), each
// count as a number, the words' column as wide as the longest word.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "glossomat/reports/frequency_list_file.h"
#include "glossomat/reports/frequency_rows.h"

struct FrequencyWorkbook {
  QByteArray bytes;  // the .xlsx file
  QString failure;   // why there is no file, or empty
};

// A sheet holds at most 1,048,575 rows under its header and a cell 32,767
// characters; a list past either is refused with a reason, not cut short.
FrequencyWorkbook FrequencyWorkbookBytes(const QList<FrequencyRow>& rows);

// The same workbook written into the file `path` (the library opens it by
// name), with the library's temporary files in `folder`. Returns the reason
// it could not be, or an empty string. `control` may stop it between rows
// (the file is then unfinished) and hears of the rows written.
QString WriteFrequencyWorkbook(const QList<FrequencyRow>& rows, const QByteArray& path,
                               const QByteArray& folder, const SaveControl& control = {});
