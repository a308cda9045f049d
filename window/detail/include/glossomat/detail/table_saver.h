// Saves a table of the detail window into a file on a thread of its own, as
// the main window saves its list: the window goes on answering, the progress
// bar follows the save, and Esc or closing the window stops it (the old file
// then stays as it was, and no temporary file is left behind).
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

#include "glossomat/reports/frequency_list_file.h"

class QShortcut;
class QWidget;

class TableSaver : public QObject {
  Q_OBJECT

 public:
  // Writes the file, on the saving thread: why it failed, or empty.
  using Writer = std::function<QString(const SaveControl& control)>;
  // Tells the user why a save failed, on the window's thread.
  using FailureShower = std::function<void(const QString& reason)>;

  // Esc stops a save while the window of `widget` is active.
  explicit TableSaver(QWidget* widget);
  // Stops a save under way and waits for its thread.
  ~TableSaver() override;

  // Starts `write` (which must own what it writes) and returns at once;
  // false while another save runs. A save that fails calls `showFailure`; a
  // stopped one tells nothing.
  bool Save(Writer write, FailureShower showFailure);
  // From the start of a save until its end has been told.
  bool IsSaving() const { return saving_; }
  void CancelSaving();
  // Lets events run until the save under way has ended (for callers that
  // must know the file is written, as tests do).
  void WaitForEnd();

 signals:
  void SavingStarted();
  void SavingProgress(int percent);  // 0..100
  void SavingEnded();

 private:
  void Finished();

  QShortcut* cancelKey_;
  // The saves' own thread, one save after another. On the global pool a
  // save started as the one before ends goes to a thread new to the
  // process, whose memory is all fresh pages: a list of a million words
  // took 1.3x as long to save as CSV.
  QThreadPool pool_;
  QFutureWatcher<QString> watcher_;
  std::shared_ptr<std::atomic<bool>> stop_;
  FailureShower showFailure_;
  bool saving_ = false;
  bool cancelled_ = false;
};
