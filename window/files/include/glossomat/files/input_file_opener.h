// Brings a text file into the input: dropped on it, chosen in the file
// dialog, or named on the command line. The file is read on a thread of its
// own while the window goes on answering, the gauge shows how far the
// reading has come, and Esc or closing the window stops it. The file's text
// replaces the input's as one step that undo takes back; a file that cannot
// be read or does not fit under the input's limit leaves the input as it
// was, with a message. A file read in an encoding guessed from a word or
// two gets a note that says so, which leaves the window free to use.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "glossomat/files/file_choosers.h"
#include "glossomat/textfile/text_file.h"

class QEventLoop;
class QMessageBox;
class QShortcut;
class TRichEdit;

class InputFileOpener : public QObject {
  Q_OBJECT

 public:
  // Reads a file for the input (on the reading thread): its text, or why not.
  using FileReader =
      std::function<glossomat::textfile::FileText(const std::filesystem::path& path, qint64 limit,
                                                  const glossomat::textfile::ReadControl& control)>;

  // Watches drops on the input; the input's length limit applies to files too.
  explicit InputFileOpener(TRichEdit* input);
  ~InputFileOpener() override;

  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  // Replaces how files are read (ReadTextFile in the file's own encoding).
  void SetFileReader(FileReader reader) { readFile_ = std::move(reader); }
  // Asks for a file and opens it; nothing happens when the user cancels.
  void ChooseAndOpen();
  // Reads the file, letting the window answer meanwhile, and returns whether
  // its text is now the input's. `path` may carry bytes that are not UTF-8
  // (see FileNameFromNative). Refused while another file is being read.
  bool Open(const QString& path);
  bool IsReading() const { return reading_ != nullptr; }
  // Stops the reading; the input keeps its text and no message is shown.
  void CancelReading();

 signals:
  void ReadingStarted();
  // How far the reading has come, 0..100; only for a file of known size.
  void ReadingProgress(int percent);
  void ReadingEnded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Reading;

  // Runs the reader on its own thread until it ends or is cancelled;
  // nothing when cancelled.
  std::optional<glossomat::textfile::FileText> Read(const QString& path, qint64 limit);
  void Refuse(const QString& message);
  // Shows the note on a guessed encoding, or hides it for another file.
  void NoteGuess(const QString& name, glossomat::textfile::Encoding encoding);
  void HideGuessNote();

  TRichEdit* input_;
  FileChooser chooseFile_ = ChooseTextFileToOpen;
  FileReader readFile_;
  QShortcut* cancelKey_;
  std::shared_ptr<Reading> reading_;  // the reading under way, if any
  QMessageBox* guessNote_ = nullptr;  // made when first needed
};
