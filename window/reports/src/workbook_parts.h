// What the list's and the grids' workbooks share: the sheet's limits, the
// library's failures said in Russian, and a workbook written row by row.
#pragma once

#include <xlsxwriter.h>

#include <QByteArray>
#include <QString>
#include <memory>

inline constexpr qsizetype kSheetRows = LXW_ROW_MAX;  // the header's row included
inline constexpr qsizetype kCellCharacters = 32'767;

struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookCloser>;

// A workbook that goes to the file `path` as its rows are written, their
// texts inline (a list of a million words neither waits on a table of every
// text nor holds one), with the library's temporaries in `folder`; none
// when it cannot be made (see WriteFailure).
WorkbookHandle NewWorkbook(const QByteArray& path, const QByteArray& folder);

// The library's failures to write a file leave the system's reason in
// errno: the folder and the cause are named as for any other save.
QString WriteFailure(lxw_error error, const QByteArray& folder);
