/*
 * Asks for a file through Qt's dialog: a text file to read, or a path and a format to save a table
 * in. Saving runs on one table of filters, which gives the dialog its list, the suffix for a bare
 * name and the format. The dialog only hands back a filter's text, so that text is looked up in
 * the table again, both while the dialog is open and after it closes.
 */
#include "file_choosers.h"

#include <QFileDialog>
#include <array>

#include "readable_file_dialog.h"

namespace {

// The name is also the key FilterNamed searches by, so each must be unique. The suffix cannot be
// the key: two rows share csv.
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

const TableFilter& FilterNamed(const QString& name) {
  for (const TableFilter& filter : kTableFilters)
    if (name == QStringView(filter.name)) return filter;
  // A name not in the table gets the first row, so callers need no failure case; the reference is
  // into the constant table and stays valid.
  return kTableFilters.front();
}

}  // namespace

QString ChooseTextFileToOpen(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Открыть файл"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Just one file that exists can be chosen, so the first of the list is the whole answer.
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(
      {QStringLiteral("Текстовые файлы (*.txt *.text)"), QStringLiteral("Все файлы (*)")});
  MakeFileDialogReadable(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

TableFileChoice ChooseTableFileToSave(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Сохранить список"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Lets the user type the name of a file that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList names;
  for (const TableFilter& filter : kTableFilters) names.append(QString::fromUtf16(filter.name));
  dialog.setNameFilters(names);
  dialog.selectNameFilter(names.constFirst());
  // The dialog adds the suffix before it asks whether to replace a file.
  dialog.setDefaultSuffix(QString::fromUtf16(kTableFilters.front().suffix));
  // Keeps the suffix in step with the type: without it, "list" typed under TSV would become
  // list.xlsx.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& name) {
    dialog.setDefaultSuffix(QString::fromUtf16(FilterNamed(name).suffix));
  });
  dialog.selectFile(QStringLiteral("частотность.xlsx"));
  MakeFileDialogReadable(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().constFirst();
  // The filter's format goes along with the path, because a name ending in .csv does not tell
  // which separator was chosen.
  return {path, TableFormatOf(path, FilterNamed(dialog.selectedNameFilter()).format)};
}
