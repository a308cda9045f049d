// The file dialogs of the window, replaceable (tests hand in a chooser that
// answers without a dialog).
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Returns the chosen file's path, or an empty string when the user cancels.
using FileChooser = std::function<QString(QWidget* parent)>;

// A text file to open into the input: text files first, all files second.
QString ChooseTextFileToOpen(QWidget* parent);
// Where to save the frequency list: CSV or TSV; a name typed without an
// extension gets the one of the chosen type.
QString ChooseTableFileToSave(QWidget* parent);
