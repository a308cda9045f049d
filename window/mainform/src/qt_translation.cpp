/*
 * Sets the default locale to Russian and installs Qt's catalogue, then a small supplement; the
 * application, as parent, owns both translators.
 */
#include "glossomat/mainform/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "missing_qt_texts.h"

bool InstallRussianQtTexts(QCoreApplication& application) {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  QLocale::setDefault(russian);
  auto* translator = new QTranslator(&application);
  const bool loaded = translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (!loaded || !QCoreApplication::installTranslator(translator)) {
    // The null pointer records the failure for the return value, which ignores the supplement.
    delete translator;
    translator = nullptr;
  }
  // Installed after Qt's, so asked first: the texts Qt's leaves in English.
  QCoreApplication::installTranslator(new MissingQtTexts(&application));
  return translator != nullptr;
}
