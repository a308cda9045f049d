/*
 * Runs the window's tests under a single QApplication, which Qt needs before any widget is made,
 * and without a screen unless QT_QPA_PLATFORM says otherwise.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "glossomat/mainform/qt_translation.h"

int main(int argc, char** argv) {
  // Has to come before the QApplication, whose constructor picks the platform.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Glossomat"));
  InstallRussianQtTexts(app);  // as the program does
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
