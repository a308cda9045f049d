/*
 * Writes the frequency rows as a one-sheet workbook through libxlsxwriter. WriteFrequencyWorkbook
 * first checks the whole list against the sheet's limits, then fills the cells under a C numeric
 * locale and closes the workbook, which is when the file itself is put together.
 * FrequencyWorkbookBytes runs the same writer in a temporary folder and reads the result back.
 * Failures travel as a text for the user, and an empty string means success.
 */
#include "glossomat/reports/frequency_workbook.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "c_numeric_locale.h"
#include "glossomat/reports/russian_numbers.h"
#include "table_text.h"
#include "workbook_parts.h"

namespace {

constexpr double kWidestWordColumn = 100;  // characters; a longer line is an edit, not a word
constexpr double kLargestExactCount = 9'007'199'254'740'992.0;  // 2^53

const char* const kSheetName = "частотность";
const QString kWordHeader = QStringLiteral("слово");
const QString kCountHeader = QStringLiteral("количество");

// The count as the number a spreadsheet sums, if the text is one a double
// holds exactly (every count of an analysis is).
bool CountAsNumber(const QString& count, double& number) {
  bool ok = false;
  // The conversion fails for digits past 64 bits, say twenty nines; the caller then writes the
  // count as text and keeps its digits.
  const qlonglong value = count.toLongLong(&ok);
  if (!ok || static_cast<double>(value) > kLargestExactCount ||
      static_cast<double>(value) < -kLargestExactCount)
    return false;
  number = static_cast<double>(value);
  return true;
}

// Column widths are in characters of the sheet's font, plus room for the margins.
double ColumnWidth(qsizetype characters) {
  // Ten characters give 10 * 1.1 + 2 = 13; ninety would give 101 and are held at 100.
  return std::min(static_cast<double>(characters) * 1.1 + 2, kWidestWordColumn);
}

// `row` counts from 1 within the list, without the sheet's header row.
QString TooLong(qsizetype row) {
  return QStringLiteral(
             "Строка %1 списка длиннее %2, а ячейка Excel больше не вмещает. "
             "Сохраните список в CSV.")
      .arg(GroupedNumber(row), CountOf(kCellCharacters, russian::kCharactersGenitive));
}

}  // namespace

QString WriteFrequencyWorkbook(const QList<FrequencyRow>& rows, const QByteArray& path,
                               const QByteArray& folder, const SaveControl& control) {
  // The header takes one of the sheet's kSheetRows rows, so a list of exactly that many is already
  // too long and the message names one less.
  if (rows.size() >= kSheetRows) {
    return QStringLiteral(
               "В списке %1, а лист Excel вмещает не больше %2. "
               "Сохраните список в CSV.")
        .arg(CountOf(rows.size(), russian::kRows), CountOf(kSheetRows - 1, russian::kRowsGenitive));
  }
  // Starts from the header's length, so the column fits "слово" even over shorter words. The loop
  // also checks every cell before the workbook exists, so a refused list creates no file.
  qsizetype longestWord = kWordHeader.size();
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const qsizetype length = std::max(rows[i].word.size(), rows[i].count.size());
    if (length > kCellCharacters) return TooLong(i + 1);
    longestWord = std::max(longestWord, rows[i].word.size());
  }

  lxw_error error = LXW_NO_ERROR;
  {
    // The library prints its widths and margins with printf: under a Russian
    // locale they would read "13,7109375", which spreadsheets take for 0.
    const CNumericLocale numbers;
    // Declared after the locale guard, so an early return destroys the workbook first, with the C
    // locale still in force. The sheet and the format belong to the workbook and are not freed
    // here.
    WorkbookHandle workbook = NewWorkbook(path, folder);
    if (workbook == nullptr) return WriteFailure(LXW_ERROR_CREATING_XLSX_FILE, folder);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), kSheetName);
    lxw_format* bold = workbook_add_format(workbook.get());
    format_set_bold(bold);
    worksheet_write_string(sheet, 0, 0, kWordHeader.toUtf8().constData(), bold);
    worksheet_write_string(sheet, 0, 1, kCountHeader.toUtf8().constData(), bold);
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_set_column(sheet, 0, 0, ColumnWidth(longestWord), nullptr);
    worksheet_set_column(sheet, 1, 1, ColumnWidth(kCountHeader.size()), nullptr);
    // The rows take most of the time, packing them into the file the rest.
    constexpr qsizetype kRowsBetweenLooks = 4096;
    for (qsizetype i = 0; i < rows.size() && error == LXW_NO_ERROR; ++i) {
      // The stop flag is looked at before rows 0, 4096, 8192 and so on, which keeps the look cheap
      // but lets a stop wait for up to 4096 rows.
      if (i % kRowsBetweenLooks == 0) {
        if (control.Stopped()) return SaveStoppedReason();
        // The rows fill 0 to 80 percent and closing the workbook has the rest: at row 8192 of
        // 100,000 this reports 80 * 8192 / 100000 = 6. The loop body needs at least one row, so
        // the divisor is not zero.
        control.Report(static_cast<int>(80 * i / rows.size()));
      }
      const auto row = static_cast<lxw_row_t>(i + 1);
      const FrequencyRow& entry = rows[i];
      if (!entry.word.isEmpty())
        error = worksheet_write_string(sheet, row, 0, entry.word.toUtf8().constData(), nullptr);
      double count = 0;
      // After an error this `continue` leads to the loop's condition, which ends the loop with the
      // error kept.
      if (error != LXW_NO_ERROR || entry.count.isEmpty()) continue;
      error =
          CountAsNumber(entry.count, count)
              ? worksheet_write_number(sheet, row, 1, count, nullptr)
              : worksheet_write_string(sheet, row, 1, entry.count.toUtf8().constData(), nullptr);
    }
    if (error != LXW_NO_ERROR) return WriteFailure(error, folder);
    // Cleared so that an errno read after a failed close cannot be left over from an earlier call.
    errno = 0;
    // workbook_close frees the workbook even when it fails, so the handle gives it up first;
    // otherwise it would be freed twice.
    error = workbook_close(workbook.release());
  }
  if (error != LXW_NO_ERROR) return WriteFailure(error, folder);
  return {};
}

FrequencyWorkbook FrequencyWorkbookBytes(const QList<FrequencyRow>& rows) {
  // The folder and the file in it are removed when this goes out of scope, so the bytes are read
  // into memory before the return.
  const QTemporaryDir folder;
  if (!folder.isValid()) return {{}, folder.errorString()};
  const QString path = folder.filePath(QStringLiteral("list.xlsx"));
  const QString failure =
      WriteFrequencyWorkbook(rows, QFile::encodeName(path), QFile::encodeName(folder.path()));
  if (!failure.isEmpty()) return {{}, failure};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
  return {file.readAll(), {}};
}
