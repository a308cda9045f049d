// Qt's own save dialog driven as a user drives it: the four types offered in
// order, a type picked, a name typed, the dialog accepted.
#include <QAbstractFileIconProvider>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "form_fixture.h"
#include "glossomat/files/file_choosers.h"
#include "glossomat/files/file_dialog_memory.h"

namespace {

struct SaveDialogSeen {
  QString title;
  QStringList types;
  QString nameAtStart;
  bool readable = false;  // sizes and dates shown in Russian
};

TableFileChoice ChooseInSaveDialog(int type, const QString& typedName, SaveDialogSeen& seen) {
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    seen = {dialog->windowTitle(), dialog->nameFilters(), {}, dialog->proxyModel() != nullptr};
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (types == nullptr || name == nullptr) return dialog->reject();
    seen.nameAtStart = name->text();
    types->setCurrentIndex(type);
    // What a pick with the mouse or the keyboard signals.
    emit types->activated(type);
    emit types->textActivated(types->itemText(type));
    name->setText(typedName);
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  return ChooseTableFileToSave(nullptr);
}

TEST(SaveDialog, TypeFollowsTheChosenFilterAndTheNamesExtension) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    int type;
    const char* typed;
    const char* saved;
    TableFormat format;
  } cases[] = {
      {0, "list", "list.xlsx", TableFormat::kXlsx},
      {1, "list", "list.csv", TableFormat::kCsvSemicolon},
      {2, "list", "list.csv", TableFormat::kCsvComma},
      {3, "list", "list.tsv", TableFormat::kTsv},
      {0, "list.csv", "list.csv", TableFormat::kCsvSemicolon},
      {2, "list.tsv", "list.tsv", TableFormat::kTsv},
      {3, "list.xlsx", "list.xlsx", TableFormat::kXlsx},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ForgetFileDialogChoices();  // each as the first save of a run
    SaveDialogSeen seen;
    const TableFileChoice choice =
        ChooseInSaveDialog(c.type, dir.filePath(QString::fromUtf8(c.typed)), seen);
    EXPECT_EQ(seen.title, QStringLiteral("Сохранить список"));
    EXPECT_EQ(seen.types, QStringList({QStringLiteral("Книга Excel (*.xlsx)"),
                                       QStringLiteral("CSV, разделитель «;» (*.csv)"),
                                       QStringLiteral("CSV, разделитель «,» (*.csv)"),
                                       QStringLiteral("TSV, разделитель — табуляция (*.tsv)")}));
    EXPECT_EQ(seen.nameAtStart, QStringLiteral("частотность.xlsx"));
    EXPECT_TRUE(seen.readable);
    EXPECT_EQ(choice.path, dir.filePath(QString::fromUtf8(c.saved)));
    EXPECT_EQ(choice.format, c.format) << static_cast<int>(choice.format);
  }
}

// Where each dialog starts: the documents folder (or home) at first, then
// the folder of the last file chosen, opened or saved, with the last type.
TEST(FileDialogs, StartInDocumentsThenWhereTheUserLastWas) {
  ForgetFileDialogChoices();
  QTemporaryDir saved;
  QTemporaryDir opened;
  ASSERT_TRUE(saved.isValid() && opened.isValid());
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString first = QFileInfo(documents).isDir() ? documents : QDir::homePath();
  const auto folderShown = [](QString& folder) {
    QTimer::singleShot(0, [&folder] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      folder = dialog->directory().absolutePath();
      dialog->reject();
    });
  };
  QString folder;
  folderShown(folder);
  EXPECT_EQ(ChooseTextFileToOpen(nullptr), QString());
  EXPECT_EQ(folder, QDir(first).absolutePath());

  SaveDialogSeen seen;
  const QString list = saved.filePath(QStringLiteral("list.csv"));
  EXPECT_EQ(ChooseInSaveDialog(2, list, seen).path, list);
  EXPECT_EQ(seen.nameAtStart, QStringLiteral("частотность.xlsx"));
  // The next save: the same folder and the CSV with commas.
  const TableFileChoice again = ChooseInSaveDialog(2, saved.filePath(QStringLiteral("x")), seen);
  EXPECT_EQ(seen.nameAtStart, QStringLiteral("частотность.csv"));
  EXPECT_EQ(again.format, TableFormat::kCsvComma);
  folder.clear();
  folderShown(folder);
  EXPECT_EQ(ChooseTextFileToOpen(nullptr), QString());
  EXPECT_EQ(folder, QDir(saved.path()).absolutePath());

  // A file opened from elsewhere moves the start there, for saving too.
  QFile text(opened.filePath(QStringLiteral("текст.txt")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.close();
  QTimer::singleShot(0, [&text] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    dialog->selectFile(text.fileName());
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(ChooseTextFileToOpen(nullptr), text.fileName());
  QString saveFolder;
  QTimer::singleShot(0, [&saveFolder] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    saveFolder = dialog->directory().absolutePath();
    dialog->reject();
  });
  EXPECT_EQ(ChooseTableFileToSave(nullptr).path, QString());
  EXPECT_EQ(saveFolder, QDir(opened.path()).absolutePath());
  ForgetFileDialogChoices();
}

// The type column of the dialogs' list is Russian for folders and drives
// too, which Qt's own catalogue leaves English.
TEST(FileDialogs, FoldersAndDrivesHaveRussianTypes) {
  const QAbstractFileIconProvider provider;
  EXPECT_EQ(provider.type(QFileInfo(QDir::tempPath())), QStringLiteral("Папка"));
  EXPECT_EQ(provider.type(QFileInfo(QStringLiteral("/"))), QStringLiteral("Диск"));
}

}  // namespace
