/*
 * Makes Russian the default locale and loads Qt's own Russian texts from the library's
 * translations folder.
 */
#include "qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallRussianQtTexts(QCoreApplication& application) {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  // Set before the loading, so it stays in force even when false is returned.
  QLocale::setDefault(russian);
  auto* translator = new QTranslator(&application);
  const bool loaded = translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (!loaded || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}
