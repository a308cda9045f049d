// The file dialogs of the window, replaceable (tests hand in a chooser that
// answers without a dialog).
#pragma once

#include <QString>
#include <functional>

#include "glossomat/reports/frequency_list_file.h"

class QWidget;

// Returns the chosen file's path, or an empty string when the user cancels.
using FileChooser = std::function<QString(QWidget* parent)>;

// Where to save the frequency list, and in which format.
struct TableFileChoice {
  QString path;  // empty when the user cancels
  TableFormat format = TableFormat::kXlsx;
};
using TableFileChooser = std::function<TableFileChoice(QWidget* parent)>;

// Both start in the user's documents folder (or home), then in the folder
// and with the type last chosen in this run (see file_dialog_memory.h).
// A text file to open into the input: text files first, all files second.
QString ChooseTextFileToOpen(QWidget* parent);
// Where to save the frequency list: an Excel workbook, CSV with ";", CSV with
// ",", TSV, in that order; a name typed without an extension gets the one of
// the chosen type, and the format follows the name's extension.
TableFileChoice ChooseTableFileToSave(QWidget* parent);
