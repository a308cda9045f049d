#include "glossomat/reports/table_grid_file.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "c_numeric_locale.h"
#include "glossomat/reports/file_into_place.h"
#include "glossomat/reports/russian_numbers.h"
#include "table_cells.h"

namespace {

constexpr qsizetype kSheetRows = LXW_ROW_MAX;  // the header's row included
constexpr qsizetype kCellCharacters = 32'767;
constexpr double kWidestColumn = 100;  // characters

// A text cell as a spreadsheet must read it; a number cell is a number.
QString Cell(const TableGrid& grid, qsizetype column, const QString& cell) {
  const bool number = column < grid.numeric.size() && grid.numeric[column];
  return number ? cell : TextCell(cell);
}

QString CsvText(const TableGrid& grid, QChar separator) {
  QString text(u'\uFEFF');
  const auto line = [&](const QStringList& cells, bool header) {
    for (qsizetype c = 0; c < cells.size(); ++c) {
      if (c > 0) text += separator;
      text += CsvField(header ? cells[c] : Cell(grid, c, cells[c]), separator);
    }
    text += QStringLiteral("\r\n");
  };
  line(grid.header, true);
  for (const QStringList& row : grid.rows) line(row, false);
  return text;
}

QString TsvText(const TableGrid& grid) {
  QString text = grid.header.join(u'\t') + u'\n';
  for (const QStringList& row : grid.rows) {
    for (qsizetype c = 0; c < row.size(); ++c) {
      if (c > 0) text += u'\t';
      text += TsvField(Cell(grid, c, row[c]));
    }
    text += u'\n';
  }
  return text;
}

QString HtmlEscaped(const QString& cell) {
  return cell.toHtmlEscaped();
}

QString WriteFailure(lxw_error error, const QByteArray& folder) {
  const int cause = errno;
  if (cause != 0 && (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
                     error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_ZIP_FILE_ADD ||
                     error == LXW_ERROR_ZIP_CLOSE)) {
    return SaveErrorReason(cause, QDir::toNativeSeparators(QFile::decodeName(folder)));
  }
  return QStringLiteral("Не удалось записать книгу Excel: %1")
      .arg(QString::fromUtf8(lxw_strerror(error)));
}

struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// Why a grid cannot be a sheet, or empty; its columns' widths otherwise.
QString SheetFailure(const TableGrid& grid, QList<qsizetype>& widths) {
  if (grid.rows.size() >= kSheetRows) {
    return QStringLiteral(
               "В таблице %1, а лист Excel вмещает не больше %2. "
               "Сохраните её в CSV.")
        .arg(CountOf(grid.rows.size(), russian::kRows),
             CountOf(kSheetRows - 1, russian::kRowsGenitive));
  }
  widths.clear();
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

QString StoppedReason() {
  return QStringLiteral("Сохранение остановлено.");
}

// The workbook, a sheet for each grid, written into the file `path` (the
// library opens it by name) with the library's temporaries in `folder`; the
// reason it could not be, or empty. The rows take most of the time: `control`
// hears of them and may stop the writing between them.
QString WriteGridWorkbook(const QList<TableGrid>& grids, const QByteArray& path,
                          const QByteArray& folder, const SaveControl& control) {
  QList<QList<qsizetype>> allWidths;
  qsizetype allRows = 0;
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
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    QByteArray folderName = folder;
    options.tmpdir = folderName.data();
    errno = 0;
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
        workbook_new_opt(path.constData(), &options));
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
        if (rowsDone % kRowsBetweenLooks == 0) {
          if (control.Stopped()) return StoppedReason();
          control.Report(static_cast<int>(80 * rowsDone / std::max<qsizetype>(allRows, 1)));
        }
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (qsizetype c = 0; c < grid.rows[r].size() && error == LXW_NO_ERROR; ++c) {
          const QString& cell = grid.rows[r][c];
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
    errno = 0;
    error = workbook_close(workbook.release());
  }
  if (error != LXW_NO_ERROR) return WriteFailure(error, folder);
  return {};
}

// Writes the grids (a workbook of them all, or the text of the one) beside
// `fileName` and puts the file into place (see FileIntoPlace).
QString SaveIntoPlace(const QString& fileName, const QList<TableGrid>& grids, TableFormat format,
                      const SaveControl& control) {
  FileIntoPlace file(fileName);
  if (!file.Failure().isEmpty()) return file.Failure();
  if (format == TableFormat::kXlsx) {
    // Straight into the temporary file, the library's own temporaries beside
    // it: nothing of ours lands in the system's temporary folder.
    const QString failure =
        WriteGridWorkbook(grids, file.TemporaryName(), file.FolderName(), control);
    if (!failure.isEmpty()) return failure;
  } else {
    const QByteArray bytes = GridTextBytes(grids.constFirst(), format);
    control.Report(50);
    if (control.Stopped()) return StoppedReason();
    if (!file.Write(bytes)) return file.Failure();
  }
  // The last moment a stop can keep the old file: the rename is not undone.
  if (control.Stopped()) return StoppedReason();
  control.Report(95);
  if (!file.Commit()) return file.Failure();
  return {};
}

}  // namespace

QString GridPlainText(const TableGrid& grid) {
  QString text;
  for (const QStringList& row : grid.rows) {
    for (qsizetype c = 0; c < row.size(); ++c) {
      if (c > 0) text += u'\t';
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
    for (const QString& cell : row) html += QStringLiteral("<td>%1</td>").arg(HtmlEscaped(cell));
    html += QStringLiteral("</tr>\n");
  }
  html += QStringLiteral("</table></body></html>\n");
  return html;
}

QByteArray GridTextBytes(const TableGrid& grid, TableFormat format) {
  switch (format) {
    case TableFormat::kCsvSemicolon:
      return CsvText(grid, u';').toUtf8();
    case TableFormat::kCsvComma:
      return CsvText(grid, u',').toUtf8();
    case TableFormat::kTsv:
      return TsvText(grid).toUtf8();
    case TableFormat::kXlsx:
      break;
  }
  return {};
}

QString SaveGridFile(const QString& fileName, const TableGrid& grid, TableFormat format,
                     const SaveControl& control) {
  const QString failure = SaveIntoPlace(fileName, {grid}, format, control);
  if (failure.isEmpty()) control.Report(100);
  return failure;
}

QString SaveGridFiles(const QString& fileName, const QList<TableGrid>& grids, TableFormat format,
                      const SaveControl& control) {
  if (format == TableFormat::kXlsx) {
    const QString failure = SaveIntoPlace(fileName, grids, format, control);
    if (failure.isEmpty()) control.Report(100);
    return failure;
  }
  for (qsizetype g = 0; g < grids.size(); ++g) {
    // The files in turn, each its share of the progress.
    SaveControl part = control;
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
  if (index == 0) return fileName;
  const QFileInfo info(fileName);
  const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
  return info.dir().filePath(info.completeBaseName() + u'-' + grids[index].sheetName + suffix);
}
