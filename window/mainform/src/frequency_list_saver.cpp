#include "frequency_list_saver.h"

#include <QApplication>
#include <QEventLoop>
#include <QShortcut>
#include <QWidget>
#include <atomic>
#include <thread>

#include "glossomat/reports/frequency_rows.h"

// What the window and the saving thread share. The window waits for the
// thread to end even after a stop, so that the temporary file is gone and
// the old file untouched by the time Save() returns.
struct FrequencyListSaver::Saving {
  std::atomic<bool> stop = false;
  bool cancelled = false;  // the window's thread only
};

FrequencyListSaver::FrequencyListSaver(QWidget* window) : QObject(window) {
  cancelKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  cancelKey_->setEnabled(false);
  connect(cancelKey_, &QShortcut::activated, this, &FrequencyListSaver::CancelSaving);
}

FrequencyListSaver::~FrequencyListSaver() {
  if (saving_) saving_->stop = true;
}

std::optional<QString> FrequencyListSaver::Save(const QString& path, const QString& listText,
                                                TableFormat format) {
  if (saving_) return std::nullopt;  // one save at a time
  auto saving = std::make_shared<Saving>();
  saving_ = saving;
  cancelKey_->setEnabled(true);
  emit SavingStarted();

  QEventLoop loop;
  QString failure;
  std::thread worker([&, saving] {
    SaveControl control;
    control.stop = &saving->stop;
    int shown = -1;
    control.progress = [&](int percent) {
      if (percent == shown) return;
      shown = percent;
      QMetaObject::invokeMethod(
          this, [this, percent] { emit SavingProgress(percent); }, Qt::QueuedConnection);
    };
    // Splitting a long list into rows takes a moment too: it is done here.
    failure = SaveTableFile(path, FrequencyRowsOf(listText), format, control);
    // Queued: it runs inside exec() even when the save ends before it starts.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // A save of a long workbook takes seconds; the busy cursor says so.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  loop.exec();
  QApplication::restoreOverrideCursor();
  worker.join();

  saving_.reset();
  cancelKey_->setEnabled(false);
  emit SavingEnded();
  if (saving->cancelled) return std::nullopt;
  return failure;
}

void FrequencyListSaver::CancelSaving() {
  if (!saving_) return;
  saving_->cancelled = true;
  saving_->stop = true;
}
