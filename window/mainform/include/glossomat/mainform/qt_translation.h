// Qt's own texts (context menus, file dialogs, message-box buttons) in
// Russian, as the rest of the window is, whatever the system's locale.
#pragma once

class QCoreApplication;

// Loads Qt's Russian catalogue (qtbase_ru, from Qt's translations folder)
// into the application and makes Russian the default locale. Returns whether
// the catalogue was found; without it Qt's texts stay English and the window
// still works. The few texts Qt's catalogue leaves English come from our own
// (MissingQtTexts), installed after it.
bool InstallRussianQtTexts(QCoreApplication& application);
