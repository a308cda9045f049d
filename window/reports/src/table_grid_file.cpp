/*
 * Copies and saves tables of named columns. GridTable describes a grid for the text formats and
 * WriteGridWorkbook writes several grids as sheets of one workbook; SaveIntoPlace offers both to
 * SaveTableIntoPlace. SaveGridFile and SaveGridFiles sit on top and report 100 percent only after
 * success. The clipboard forms, GridPlainText and GridHtml, build their strings straight from the
 * grid. Errors come back as a text for the user, empty on success.
 */
#include "glossomat/reports/table_grid_file.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "c_numeric_locale.h"
#include "glossomat/reports/russian_numbers.h"
#include "table_cells.h"
#include "table_text.h"
#include "workbook_parts.h"

namespace {

constexpr double kWidestColumn = 100;  // characters

// A text cell as a spreadsheet must read it; a number cell is a number.
QString Cell(const TableGrid& grid, qsizetype column, const QString& cell) {
  // A column past the end of `numeric` counts as text, so that list may be shorter than the
  // header.
  const bool number = column < grid.numeric.size() && grid.numeric[column];
  return number ? cell : TextCell(cell);
}

// The grid as the text formats write it.
TextTable GridTable(const TableGrid& grid) {
  // The same header serves both text formats, unlike the frequency list with its two. The callback
  // refers to the grid, which must outlive the table.
  return {grid.header, grid.header, grid.rows.size(), [&grid](qsizetype r, QStringList& cells) {
            const QStringList& row = grid.rows[r];
            for (qsizetype c = 0; c < row.size(); ++c) cells << Cell(grid, c, row[c]);
          }};
}

QString HtmlEscaped(const QString& cell) {
  return cell.toHtmlEscaped();
}

// Why a grid cannot be a sheet, or empty; its columns' widths otherwise.
QString SheetFailure(const TableGrid& grid, QList<qsizetype>& widths) {
  // The header row takes one of the kSheetRows, hence ">=" here and one less in the message.
  if (grid.rows.size() >= kSheetRows) {
    return QStringLiteral(
               "В таблице %1, а лист Excel вмещает не больше %2. "
               "Сохраните её в CSV.")
        .arg(CountOf(grid.rows.size(), russian::kRows),
             CountOf(kSheetRows - 1, russian::kRowsGenitive));
  }
  widths.clear();
  // One width per header column, starting from its name; WriteGridWorkbook relies on this when it
  // indexes the widths by header column.
  for (const QString& name : grid.header) widths.append(name.size());
  for (qsizetype r = 0; r < grid.rows.size(); ++r) {
    for (qsizetype c = 0; c < grid.rows[r].size() && c < widths.size(); ++c) {
      const qsizetype length = grid.rows[r][c].size();
      if (length > kCellCharacters) {
        return QStringLiteral(
                   "Строка %1 таблицы длиннее %2, а ячейка Excel больше не "
                   "вмещает. Сохраните её в CSV.")
            .arg(GroupedNumber(r + 1), CountOf(kCellCharacters, russian::kCharactersGenitive));
      }
      widths[c] = std::max(widths[c], length);
    }
  }
  return {};
}

constexpr qsizetype kRowsBetweenLooks = 4096;

// The workbook, a sheet for each grid, written into the file `path` (the
// library opens it by name) with the library's temporaries in `folder`; the
// reason it could not be, or empty. The rows take most of the time: `control`
// hears of them and may stop the writing between them.
QString WriteGridWorkbook(const QList<TableGrid>& grids, const QByteArray& path,
                          const QByteArray& folder, const SaveControl& control) {
  QList<QList<qsizetype>> allWidths;
  qsizetype allRows = 0;
  // All grids are checked before the workbook is made, so a last table that is too long is refused
  // before any sheet is written.
  for (const TableGrid& grid : grids) {
    QList<qsizetype> widths;
    const QString failure = SheetFailure(grid, widths);
    if (!failure.isEmpty()) return failure;
    allWidths.append(widths);
    allRows += grid.rows.size();
  }
  lxw_error error = LXW_NO_ERROR;
  qsizetype rowsDone = 0;
  {
    const CNumericLocale numbers;  // the library prints its widths with printf
    // Destroyed before the locale guard above it on an early return, so the C locale covers the
    // workbook's whole life.
    WorkbookHandle workbook = NewWorkbook(path, folder);
    if (workbook == nullptr) return WriteFailure(LXW_ERROR_CREATING_XLSX_FILE, folder);
    lxw_format* bold = workbook_add_format(workbook.get());
    format_set_bold(bold);
    for (qsizetype g = 0; g < grids.size() && error == LXW_NO_ERROR; ++g) {
      const TableGrid& grid = grids[g];
      lxw_worksheet* sheet =
          workbook_add_worksheet(workbook.get(), grid.sheetName.toUtf8().constData());
      for (qsizetype c = 0; c < grid.header.size(); ++c) {
        const auto column = static_cast<lxw_col_t>(c);
        worksheet_write_string(sheet, 0, column, grid.header[c].toUtf8().constData(), bold);
        worksheet_set_column(
            sheet, column, column,
            std::min(static_cast<double>(allWidths[g][c]) * 1.1 + 2, kWidestColumn), nullptr);
      }
      worksheet_freeze_panes(sheet, 1, 0);
      for (qsizetype r = 0; r < grid.rows.size() && error == LXW_NO_ERROR; ++r, ++rowsDone) {
        // rowsDone runs on across the sheets, so progress does not start again with each. Two
        // sheets of 5000 rows are looked at after 0, 4096 and 8192 rows, the last within the
        // second sheet, and report 0, 32 and 65 percent.
        if (rowsDone % kRowsBetweenLooks == 0) {
          if (control.Stopped()) return SaveStoppedReason();
          control.Report(static_cast<int>(80 * rowsDone / std::max<qsizetype>(allRows, 1)));
        }
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (qsizetype c = 0; c < grid.rows[r].size() && error == LXW_NO_ERROR; ++c) {
          const QString& cell = grid.rows[r][c];
          // An empty cell is left out of the sheet; its neighbours keep their places because the
          // column comes from `c`.
          if (cell.isEmpty()) continue;
          const auto column = static_cast<lxw_col_t>(c);
          bool isNumber = false;
          const double number =
              c < grid.numeric.size() && grid.numeric[c] ? cell.toDouble(&isNumber) : 0.0;
          error = isNumber ? worksheet_write_number(sheet, row, column, number, nullptr)
                           : worksheet_write_string(sheet, row, column, cell.toUtf8().constData(),
                                                    nullptr);
        }
      }
    }
    if (error != LXW_NO_ERROR) return WriteFailure(error, folder);
    // A value left in errno by an earlier call must not pass for the reason of a failed close.
    errno = 0;
    // The close packs the sheets into the file and frees the workbook, whether it succeeds or not,
    // so the handle must let go of it.
    error = workbook_close(workbook.release());
  }
  if (error != LXW_NO_ERROR) return WriteFailure(error, folder);
  return {};
}

// Writes the grids (a workbook of them all, or the text of the one) beside
// `fileName` and puts the file into place.
QString SaveIntoPlace(const QString& fileName, const QList<TableGrid>& grids, TableFormat format,
                      const SaveControl& control) {
  // The workbook callback takes all the grids, the text table just the first, so for a text format
  // callers pass one grid per call. The table refers into `grids`, which therefore has to live
  // until this call returns.
  return SaveTableIntoPlace(
      fileName, format, control,
      [&](const QByteArray& path, const QByteArray& folder) {
        return WriteGridWorkbook(grids, path, folder, control);
      },
      grids.isEmpty() ? TextTable{} : GridTable(grids.constFirst()));
}

}  // namespace

QString GridPlainText(const TableGrid& grid) {
  QString text;
  for (const QStringList& row : grid.rows) {
    for (qsizetype c = 0; c < row.size(); ++c) {
      if (c > 0) text += u'\t';
      // A tab or line break inside a cell would shift the columns or split the row when pasted.
      text += TsvField(row[c]);
    }
    text += u'\n';
  }
  return text;
}

QString GridHtml(const TableGrid& grid) {
  QString html = QStringLiteral("<html><body><table>\n<tr>");
  for (const QString& name : grid.header)
    html += QStringLiteral("<th>%1</th>").arg(HtmlEscaped(name));
  html += QStringLiteral("</tr>\n");
  for (const QStringList& row : grid.rows) {
    html += QStringLiteral("<tr>");
    // What arg puts in is not scanned again, so a cell holding "%1" comes out unchanged.
    for (const QString& cell : row) html += QStringLiteral("<td>%1</td>").arg(HtmlEscaped(cell));
    html += QStringLiteral("</tr>\n");
  }
  html += QStringLiteral("</table></body></html>\n");
  return html;
}

QByteArray GridTextBytes(const TableGrid& grid, TableFormat format) {
  return TextTableBytes(GridTable(grid), format);
}

QString SaveGridFile(const QString& fileName, const TableGrid& grid, TableFormat format,
                     const SaveControl& control) {
  // The one-element list is a temporary that lives until SaveIntoPlace returns, as long as the
  // text table needs its grid.
  const QString failure = SaveIntoPlace(fileName, {grid}, format, control);
  if (failure.isEmpty()) control.Report(100);
  return failure;
}

QString SaveGridFiles(const QString& fileName, const QList<TableGrid>& grids, TableFormat format,
                      const SaveControl& control) {
  // A workbook holds all the grids, so it is one file put into place once; the text formats go
  // through the loop below.
  if (format == TableFormat::kXlsx) {
    const QString failure = SaveIntoPlace(fileName, grids, format, control);
    if (failure.isEmpty()) control.Report(100);
    return failure;
  }
  // The first failure or stop ends the loop; files of earlier grids are in place by then and stay
  // there.
  for (qsizetype g = 0; g < grids.size(); ++g) {
    // The files in turn, each its share of the progress.
    SaveControl part = control;
    // The copy keeps the stop flag and replaces only the progress. The callback must call
    // `control`, not `part`, or it would call itself. With three grids, the second at 50 percent
    // reports (100 + 50) / 3 = 50.
    part.progress = [&](int percent) {
      control.Report(static_cast<int>((100 * g + percent) / grids.size()));
    };
    const QString reason =
        SaveIntoPlace(GridFileName(fileName, grids, g), {grids[g]}, format, part);
    if (!reason.isEmpty()) return reason;
  }
  control.Report(100);
  return {};
}

QString GridFileName(const QString& fileName, const QList<TableGrid>& grids, qsizetype index) {
  // The first grid keeps the very name the user chose.
  if (index == 0) return fileName;
  const QFileInfo info(fileName);
  const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
  // Only the last extension is split off: "отчёт.v2.csv" with the sheet "слова" gives
  // "отчёт.v2-слова.csv". The sheet names of one report must differ, as two equal ones would give
  // the same path.
  return info.dir().filePath(info.completeBaseName() + u'-' + grids[index].sheetName + suffix);
}
