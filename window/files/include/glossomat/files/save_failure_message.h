// The one message that says a table could not be saved, for every save of
// the window (the list, the detail window's words, its report).
#pragma once

#include <QString>

class QWidget;

// «Не удалось сохранить список в файл «…».» and the reason, in a modal box
// named "SaveListMessage" over `parent`.
void ShowSaveFailure(QWidget* parent, const QString& path, const QString& reason);
