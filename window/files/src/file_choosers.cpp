/*
 * Runs the window's two modal file dialogs, one to open a text file and one to save a table. Both
 * go the same way: the name filters are set, StartFileDialog() restores the folder and filter used
 * before, the dialog is shown, and RememberFileDialog() records the choice only when the user
 * accepts. A cancelled dialog returns an empty value and leaves the memory as it was.
 */
#include "glossomat/files/file_choosers.h"

#include <QFileDialog>
#include <array>

#include "glossomat/files/file_dialog_memory.h"
#include "glossomat/files/readable_file_dialog.h"

namespace {

struct TableFilter {
  const char16_t* name;
  const char16_t* suffix;
  TableFormat format;
};

// In the order the dialog offers them; the first is the default.
constexpr std::array<TableFilter, 4> kTableFilters = {{
    {u"Книга Excel (*.xlsx)", u"xlsx", TableFormat::kXlsx},
    {u"CSV, разделитель «;» (*.csv)", u"csv", TableFormat::kCsvSemicolon},
    {u"CSV, разделитель «,» (*.csv)", u"csv", TableFormat::kCsvComma},
    {u"TSV, разделитель — табуляция (*.tsv)", u"tsv", TableFormat::kTsv},
}};

// A name that is not in the table gives the first entry, so the caller has a valid reference to
// static data either way.
const TableFilter& FilterNamed(const QString& name) {
  for (const TableFilter& filter : kTableFilters)
    if (name == QStringView(filter.name)) return filter;
  return kTableFilters.front();
}

}  // namespace

QString ChooseTextFileToOpen(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Открыть файл"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(
      {QStringLiteral("Текстовые файлы (*.txt *.text)"), QStringLiteral("Все файлы (*)")});
  // Must follow setNameFilters(): a remembered filter is selected only if the dialog already
  // offers it.
  StartFileDialog(dialog, FileDialogKind::kOpenText);
  MakeFileDialogReadable(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  RememberFileDialog(dialog, FileDialogKind::kOpenText);
  return dialog.selectedFiles().constFirst();
}

TableFileChoice ChooseTableFileToSave(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Сохранить список"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList names;
  for (const TableFilter& filter : kTableFilters) names.append(QString::fromUtf16(filter.name));
  dialog.setNameFilters(names);
  // The type chosen last in this run, else the workbook.
  const QString remembered = RememberedNameFilter(FileDialogKind::kSaveTable);
  const TableFilter& type = remembered.isEmpty() ? kTableFilters.front() : FilterNamed(remembered);
  dialog.selectNameFilter(QString::fromUtf16(type.name));
  StartFileDialog(dialog, FileDialogKind::kSaveTable);
  // The dialog adds the suffix before it asks whether to replace a file.
  dialog.setDefaultSuffix(QString::fromUtf16(type.suffix));
  // Keeps the default suffix in step when the user switches the type, so a name typed without a
  // suffix gets the one of the current type.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& name) {
    dialog.setDefaultSuffix(QString::fromUtf16(FilterNamed(name).suffix));
  });
  dialog.selectFile(QStringLiteral("частотность.") + QString::fromUtf16(type.suffix));
  MakeFileDialogReadable(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  RememberFileDialog(dialog, FileDialogKind::kSaveTable);
  const QString path = dialog.selectedFiles().constFirst();
  // Two filters share the suffix csv, so the path alone cannot tell a semicolon from a comma; the
  // chosen filter's format goes along with it.
  return {path, TableFormatOf(path, FilterNamed(dialog.selectedNameFilter()).format)};
}
