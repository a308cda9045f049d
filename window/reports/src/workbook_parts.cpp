/*
 * Opens row-by-row workbooks and words the library's failures; the two share errno, cleared before
 * opening and read when a failure is worded.
 */
#include "workbook_parts.h"

#include <QDir>
#include <QFile>
#include <cerrno>

#include "glossomat/reports/file_into_place.h"

WorkbookHandle NewWorkbook(const QByteArray& path, const QByteArray& folder) {
  lxw_workbook_options options{};
  // Each row is flushed once a later one starts, so cells must be written in row order.
  options.constant_memory = LXW_TRUE;
  QByteArray folderName = folder;  // the options take it writable; the library keeps a copy
  options.tmpdir = folderName.data();
  errno = 0;
  return WorkbookHandle(workbook_new_opt(path.constData(), &options));
}

QString WriteFailure(lxw_error error, const QByteArray& folder) {
  // Taken first, since the calls below may overwrite errno.
  const int cause = errno;
  if (cause != 0 && (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
                     error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_ZIP_FILE_ADD ||
                     error == LXW_ERROR_ZIP_CLOSE)) {
    return SaveErrorReason(cause, QDir::toNativeSeparators(QFile::decodeName(folder)));
  }
  return QStringLiteral("Не удалось записать книгу Excel: %1")
      .arg(QString::fromUtf8(lxw_strerror(error)));
}
