#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

#include "glossomat/files/native_file_name.h"
#include "glossomat/mainform/qt_translation.h"
#include "glossomat/mainform/t_form1.h"
#include "glossomat/textfile/standard_descriptors.h"

int main(int argc, char* argv[]) {
  // A closed standard descriptor would be given to the first file opened.
  glossomat::textfile::OpenClosedStandardDescriptors();
  QApplication app(argc, argv);
  // The application title; message boxes carry it. (A display name would be
  // appended to every window title, so none is set.)
  QApplication::setApplicationName(QStringLiteral("Glossomat"));
  QApplication::setApplicationVersion(QStringLiteral(GLOSSOMAT_VERSION));
  QApplication::setDesktopFileName(QStringLiteral(GLOSSOMAT_APP_ID));
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 72, 96, 128, 256})
    icon.addFile(QStringLiteral(":/glossomat/icon_%1.png").arg(size));
  QApplication::setWindowIcon(icon);

  // The desktop starts the program with the file the user opened with it.
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Text statistics and word frequencies."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("A text file to open into the input."),
                               QStringLiteral("[FILE]"));
  parser.process(app);
  // The window is Russian; so are Qt's menus, dialogs and buttons in it (the
  // command line's help above stays English, as glossomat-cli's).
  InstallRussianQtTexts(app);

  TForm1 form1;
  form1.show();
  // Opened once the window is up: a refusal's message then stands over it.
  // The names as argv holds them: a name that is not UTF-8 still opens.
  if (const QStringList files = FileArguments(argc, argv); !files.isEmpty())
    QTimer::singleShot(0, &form1, [&form1, file = files.constFirst()] { form1.OpenFile(file); });
  return QApplication::exec();
}
