#include "file_choosers.h"

#include <QFileDialog>
#include <QFileInfo>

QString ChooseTextFileToOpen(QWidget* parent) {
  return QFileDialog::getOpenFileName(
      parent, QStringLiteral("Открыть файл"), QString(),
      QStringLiteral("Текстовые файлы (*.txt *.text);;Все файлы (*)"));
}

QString ChooseTableFileToSave(QWidget* parent) {
  const QString csv = QStringLiteral("Таблица CSV (*.csv)");
  const QString tsv = QStringLiteral("Таблица TSV (*.tsv)");
  QString chosenType = csv;
  QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить список"),
                                              QStringLiteral("частотность.csv"),
                                              csv + QStringLiteral(";;") + tsv, &chosenType);
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
    path += chosenType == tsv ? QStringLiteral(".tsv") : QStringLiteral(".csv");
  return path;
}
