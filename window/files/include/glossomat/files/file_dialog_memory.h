// Where the window's file dialogs start, and what they remember: the user's
// documents folder (or home) at first, then the folder and the type last
// chosen, for the rest of the run. Nothing is kept between runs.
#pragma once

#include <QString>

class QFileDialog;

enum class FileDialogKind { kOpenText, kSaveTable };

// Sets the dialog's folder and, once one was chosen, the kind's last type.
void StartFileDialog(QFileDialog& dialog, FileDialogKind kind);
// After the user accepted the dialog: its folder and type are remembered.
void RememberFileDialog(const QFileDialog& dialog, FileDialogKind kind);
// The kind's remembered type, or empty.
QString RememberedNameFilter(FileDialogKind kind);
// Forgets everything, as a new run starts (for the tests).
void ForgetFileDialogChoices();
