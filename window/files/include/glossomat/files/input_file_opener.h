// Brings a text file into the input: dropped on it, chosen in the file
// dialog, or named on the command line. The file is read on a thread of the
// opener's own pool (Qt Concurrent, a QPromise telling the progress) while
// the window goes on answering: the gauge shows how far the reading has
// come, and Esc or closing the window stops it at once, even a wait on a
// FIFO that nobody writes to. The file's text replaces the input's as one
// step that undo takes back; a file that cannot be read or does not fit
// under the input's limit leaves the input as it was, with a message. A
// file read in an encoding guessed from a word or two gets a note that says
// so, which leaves the window free to use.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <filesystem>
#include <functional>
#include <memory>

#include "glossomat/files/file_choosers.h"
#include "glossomat/textfile/text_file.h"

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
  // Stops a reading under way and waits for its thread, which the stop
  // frees at once from a wait on a pipe or a FIFO.
  ~InputFileOpener() override;

  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  // Replaces how files are read (ReadTextFile in the file's own encoding).
  void SetFileReader(FileReader reader) { readFile_ = std::move(reader); }
  // Asks for a file and starts opening it; nothing happens when the user cancels.
  void ChooseAndOpen();
  // Starts reading the file and returns at once: whether it started (not
  // while another file is being read). ReadingEnded tells when the reading
  // is over, OpeningEnded then whether the text is the input's. `path` may
  // carry bytes that are not UTF-8 (see FileNameFromNative).
  bool Open(const QString& path);
  // From the start of a reading until ReadingEnded.
  bool IsReading() const { return reading_; }
  // Stops the reading; the input keeps its text and no message is shown.
  void CancelReading();
  // Lets events run until the opening under way has ended, its message
  // answered (for callers that must know, as tests and benchmarks do), and
  // returns whether the last file opened is now the input's text.
  bool WaitForEnd();

 signals:
  void ReadingStarted();
  // How far the reading has come, 1..100, as it rises; only for a file of
  // known size.
  void ReadingProgress(int percent);
  // The reading is over; a message on why the file was refused comes after.
  void ReadingEnded();
  // Last: whether the file's text is now the input's (not when refused,
  // once the message is answered, nor when stopped).
  void OpeningEnded(bool opened);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the reading thread hands over: the file, its text already a QString.
  struct FileRead {
    glossomat::textfile::FileText file;
    QString text;
  };

  void Finished();
  // Puts the text read into the input, or says why not; whether it did.
  bool Take(FileRead read);
  void Refuse(const QString& message);
  // Shows the note on a guessed encoding, or hides it for another file.
  void NoteGuess(const QString& name, glossomat::textfile::Encoding encoding);
  void HideGuessNote();

  TRichEdit* input_;
  FileChooser chooseFile_ = ChooseTextFileToOpen;
  FileReader readFile_;
  QShortcut* cancelKey_;
  QMessageBox* guessNote_ = nullptr;  // made when first needed
  // One thread, the readings' alone: a FIFO waited on never holds up the
  // work the window gives the global pool.
  QThreadPool pool_;
  QFutureWatcher<FileRead> watcher_;
  std::shared_ptr<glossomat::textfile::ReadStop> stop_;  // of the reading under way
  QString name_;           // the file being read, as the messages name it
  qint64 limit_ = 0;       // the input's limit when the reading began
  int shownProgress_ = 0;  // the last percent told
  bool reading_ = false;   // until ReadingEnded
  bool opening_ = false;   // until OpeningEnded
  bool cancelled_ = false;
  bool lastOpened_ = false;
};
