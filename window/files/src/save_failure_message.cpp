/*
 * Shows a modal warning and returns once it is closed; a single arg() call fills both places, so a
 * "%2" inside the path stays as it is.
 */
#include "glossomat/files/save_failure_message.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

void ShowSaveFailure(QWidget* parent, const QString& path, const QString& reason) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                  QStringLiteral("Не удалось сохранить список в файл «%1».\n%2")
                      .arg(QDir::toNativeSeparators(path), reason),
                  QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("SaveListMessage"));
  box.exec();
}
