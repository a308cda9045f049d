#include "glossomat/detail/table_saver.h"

#include <QApplication>
#include <QEventLoop>
#include <QPromise>
#include <QShortcut>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

TableSaver::TableSaver(QWidget* widget) : QObject(widget) {
  cancelKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), widget);
  cancelKey_->setEnabled(false);
  connect(cancelKey_, &QShortcut::activated, this, &TableSaver::CancelSaving);
  pool_.setMaxThreadCount(1);
  connect(&watcher_, &QFutureWatcher<QString>::progressValueChanged, this,
          &TableSaver::SavingProgress);
  connect(&watcher_, &QFutureWatcher<QString>::finished, this, &TableSaver::Finished);
}

TableSaver::~TableSaver() {
  if (!saving_) return;
  // The thread removes its temporary file before it ends; nobody is told.
  stop_->store(true, std::memory_order_relaxed);
  watcher_.disconnect(this);
  watcher_.waitForFinished();
  QApplication::restoreOverrideCursor();
}

bool TableSaver::Save(Writer write, FailureShower showFailure) {
  if (saving_) return false;  // one save at a time
  saving_ = true;
  cancelled_ = false;
  showFailure_ = std::move(showFailure);
  stop_ = std::make_shared<std::atomic<bool>>(false);
  cancelKey_->setEnabled(true);
  emit SavingStarted();
  // A save of a long workbook takes seconds; the busy cursor says so.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  watcher_.setFuture(QtConcurrent::run(
      &pool_, [write = std::move(write), stop = stop_](QPromise<QString>& promise) {
        promise.setProgressRange(0, 100);
        SaveControl control;
        control.stop = stop.get();
        control.progress = [&promise](int percent) { promise.setProgressValue(percent); };
        promise.addResult(write(control));
      }));
  return true;
}

void TableSaver::CancelSaving() {
  if (!saving_) return;
  cancelled_ = true;
  // Not the future's cancel: the thread is let run to its end, which removes
  // the temporary file, and the end is told as always.
  stop_->store(true, std::memory_order_relaxed);
}

void TableSaver::WaitForEnd() {
  if (!saving_) return;
  QEventLoop loop;
  connect(this, &TableSaver::SavingEnded, &loop, &QEventLoop::quit);
  loop.exec();
}

void TableSaver::Finished() {
  QApplication::restoreOverrideCursor();
  cancelKey_->setEnabled(false);
  const QString reason = watcher_.future().resultCount() > 0 ? watcher_.result() : QString();
  const FailureShower showFailure = std::exchange(showFailure_, nullptr);
  saving_ = false;
  emit SavingEnded();
  if (!cancelled_ && !reason.isEmpty() && showFailure) showFailure(reason);
}
