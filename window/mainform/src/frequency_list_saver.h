// Saves the frequency list into a file on a thread of its own, as the input's
// files are read: the window goes on answering, the gauge shows how far the
// save has come, and Esc or closing the window stops it. A stopped save
// leaves the old file as it was and no temporary file behind.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "glossomat/reports/frequency_list_file.h"

class QShortcut;
class QWidget;

class FrequencyListSaver : public QObject {
  Q_OBJECT

 public:
  // Esc stops a save while `window` has the focus.
  explicit FrequencyListSaver(QWidget* window);
  ~FrequencyListSaver() override;

  // Saves the list's text (as the list shows it) into `path` as `format`,
  // letting the window answer until the save has ended. Returns why it
  // failed (empty when saved), or nothing when it was stopped.
  std::optional<QString> Save(const QString& path, const QString& listText, TableFormat format);
  bool IsSaving() const { return saving_ != nullptr; }
  // Asks the save to stop; Save() returns once its thread has cleaned up.
  void CancelSaving();

 signals:
  void SavingStarted();
  void SavingProgress(int percent);  // 0..100
  void SavingEnded();

 private:
  struct Saving;

  QShortcut* cancelKey_;
  std::shared_ptr<Saving> saving_;  // the save under way, if any
};
