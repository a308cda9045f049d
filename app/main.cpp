#include <QApplication>
#include <QIcon>

#include "t_form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The application title; message boxes carry it. (A display name would be
  // appended to every window title, so none is set.)
  QApplication::setApplicationName(QStringLiteral("Glossomat"));
  QApplication::setDesktopFileName(QStringLiteral(GLOSSOMAT_APP_ID));
  QIcon icon;
  for (int size : {16, 24, 32, 48})
    icon.addFile(QStringLiteral(":/glossomat/icon_%1.png").arg(size));
  QApplication::setWindowIcon(icon);

  TForm1 form1;
  form1.show();
  return app.exec();
}
