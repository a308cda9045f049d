// Brings a text file into the input: dropped on it, chosen in the file
// dialog, or named on the command line. The file's text replaces the input's
// as one step that undo takes back; a file that cannot be read or does not
// fit under the input's limit leaves the input as it was, with a message.
#pragma once

#include <QObject>
#include <QString>

#include "file_choosers.h"

class TRichEdit;

class InputFileOpener : public QObject {
  Q_OBJECT

 public:
  // Watches drops on the input; the input's length limit applies to files too.
  explicit InputFileOpener(TRichEdit* input);

  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  // Asks for a file and opens it; nothing happens when the user cancels.
  void ChooseAndOpen();
  // Returns whether the file's text is now the input's.
  bool Open(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refuse(const QString& message);

  TRichEdit* input_;
  FileChooser chooseFile_ = ChooseTextFileToOpen;
};
