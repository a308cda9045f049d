#include "glossomat/reports/table_grid_file.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "c_numeric_locale.h"
#include "glossomat/reports/russian_numbers.h"

namespace {

constexpr qsizetype kSheetRows = LXW_ROW_MAX;  // the header's row included
constexpr qsizetype kCellCharacters = 32'767;
constexpr double kWidestColumn = 100;  // characters

bool LooksLikeFormula(const QString& cell) {
  return cell.startsWith(u'=') || cell.startsWith(u'+') || cell.startsWith(u'-') ||
         cell.startsWith(u'@');
}

// A text cell as a spreadsheet must read it; a number cell is a number.
QString Cell(const TableGrid& grid, qsizetype column, const QString& cell) {
  const bool number = column < grid.numeric.size() && grid.numeric[column];
  return !number && LooksLikeFormula(cell) ? u'\'' + cell : cell;
}

QString Flat(QString cell) {
  for (const char16_t c : {u'\t', u'\r', u'\n'}) cell.replace(QChar(c), u' ');
  return cell;
}

QString CsvField(const QString& field, QChar separator) {
  const bool needsQuotes = field.contains(separator) || field.contains(u'"') ||
                           field.contains(u'\r') || field.contains(u'\n');
  if (!needsQuotes) return field;
  QString quoted = field;
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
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
      text += Flat(Cell(grid, c, row[c]));
    }
    text += u'\n';
  }
  return text;
}

QString HtmlEscaped(const QString& cell) {
  return cell.toHtmlEscaped();
}

QString WriteFailure(lxw_error error) {
  return QStringLiteral("Не удалось записать книгу Excel: %1")
      .arg(QString::fromUtf8(lxw_strerror(error)));
}

struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// The workbook's bytes, or the reason there are none.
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

// The workbook's bytes, a sheet for each grid, or the reason there are none.
QString WorkbookBytes(const QList<TableGrid>& grids, QByteArray& bytes) {
  QList<QList<qsizetype>> allWidths;
  for (const TableGrid& grid : grids) {
    QList<qsizetype> widths;
    const QString failure = SheetFailure(grid, widths);
    if (!failure.isEmpty()) return failure;
    allWidths.append(widths);
  }
  const QTemporaryDir folder;
  if (!folder.isValid())
    return QStringLiteral("Нет места для временного файла: %1").arg(folder.errorString());
  const QString path = folder.filePath(QStringLiteral("table.xlsx"));
  lxw_error error = LXW_NO_ERROR;
  {
    const CNumericLocale numbers;  // the library prints its widths with printf
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray folderName = QFile::encodeName(folder.path());
    options.tmpdir = const_cast<char*>(folderName.constData());
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
        workbook_new_opt(QFile::encodeName(path).constData(), &options));
    if (workbook == nullptr) return QStringLiteral("Не удалось начать книгу Excel.");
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
      for (qsizetype r = 0; r < grid.rows.size() && error == LXW_NO_ERROR; ++r) {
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
    if (error != LXW_NO_ERROR) return WriteFailure(error);
    error = workbook_close(workbook.release());
  }
  if (error != LXW_NO_ERROR) return WriteFailure(error);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  bytes = file.readAll();
  return {};
}

}  // namespace

QString GridPlainText(const TableGrid& grid) {
  QString text;
  for (const QStringList& row : grid.rows) {
    for (qsizetype c = 0; c < row.size(); ++c) {
      if (c > 0) text += u'\t';
      text += Flat(row[c]);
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

QString SaveGridFile(const QString& fileName, const TableGrid& grid, TableFormat format) {
  QByteArray bytes;
  if (format == TableFormat::kXlsx) {
    const QString failure = WorkbookBytes({grid}, bytes);
    if (!failure.isEmpty()) return failure;
  } else {
    bytes = GridTextBytes(grid, format);
  }
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes) != bytes.size()) {
    QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

QString SaveGridFiles(const QString& fileName, const QList<TableGrid>& grids, TableFormat format) {
  if (format == TableFormat::kXlsx) {
    QByteArray bytes;
    const QString failure = WorkbookBytes(grids, bytes);
    if (!failure.isEmpty()) return failure;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
      QString reason = file.errorString();
      file.cancelWriting();
      return reason;
    }
    return file.commit() ? QString() : file.errorString();
  }
  for (qsizetype g = 0; g < grids.size(); ++g) {
    const QString reason = SaveGridFile(GridFileName(fileName, grids, g), grids[g], format);
    if (!reason.isEmpty()) return reason;
  }
  return {};
}

QString GridFileName(const QString& fileName, const QList<TableGrid>& grids, qsizetype index) {
  if (index == 0) return fileName;
  const QFileInfo info(fileName);
  const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
  return info.dir().filePath(info.completeBaseName() + u'-' + grids[index].sheetName + suffix);
}
