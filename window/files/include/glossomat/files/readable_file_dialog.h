// Qt's own file dialog made readable in Russian: sizes and dates in Russian
// words and order, columns wide enough for their texts, a dialog large enough
// for the columns. A dialog the desktop draws itself is left as it is.
#pragma once

#include <QString>
#include <QtGlobal>

class QFileDialog;

// A file size as the dialog shows it: "0 байт", "2 байта", "1,5 КБ", "13,2 МБ".
QString RussianFileSize(qint64 bytes);

void MakeFileDialogReadable(QFileDialog& dialog);
