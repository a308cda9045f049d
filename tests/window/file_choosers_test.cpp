// Qt's own save dialog driven as a user drives it: the four types offered in
// order, a type picked, a name typed, the dialog accepted.
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "file_choosers.h"
#include "form_fixture.h"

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

}  // namespace
