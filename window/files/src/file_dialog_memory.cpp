/*
 * Keeps the last accepted folder and name filters in memory for one run of the program.
 * StartFileDialog() applies them before a dialog is shown and RememberFileDialog() overwrites them
 * afterwards; the folder is common to both kinds of dialog, the filter is kept per kind.
 */
#include "glossomat/files/file_dialog_memory.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// One run's choices; the dialogs run on the window's thread only.
struct Remembered {
  QString folder;  // shared: a file opened from a folder is saved beside it
  QString openFilter;
  QString saveFilter;
};

Remembered& Choices() {
  static Remembered choices;
  return choices;
}

// Returns a reference into the shared state, so callers both read and assign through it.
QString& FilterOf(FileDialogKind kind) {
  return kind == FileDialogKind::kOpenText ? Choices().openFilter : Choices().saveFilter;
}

QString FirstFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

void StartFileDialog(QFileDialog& dialog, FileDialogKind kind) {
  const QString folder = Choices().folder;
  // The remembered folder may have been removed since, so it is checked again for each dialog.
  dialog.setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : FirstFolder());
  const QString filter = FilterOf(kind);
  if (!filter.isEmpty() && dialog.nameFilters().contains(filter)) dialog.selectNameFilter(filter);
}

void RememberFileDialog(const QFileDialog& dialog, FileDialogKind kind) {
  const QStringList files = dialog.selectedFiles();
  Choices().folder =
      files.isEmpty() ? dialog.directory().absolutePath() : QFileInfo(files.first()).absolutePath();
  FilterOf(kind) = dialog.selectedNameFilter();
}

QString RememberedNameFilter(FileDialogKind kind) {
  return FilterOf(kind);
}

void ForgetFileDialogChoices() {
  Choices() = {};
}
