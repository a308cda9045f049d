/*
 * Makes a copy's plain and HTML texts on a one-thread pool, then sets them on the clipboard from
 * the window's thread. Each Copy raises latest_, and an older copy that finds a number not its own
 * gives up, before making its texts or before setting them.
 */
#include "glossomat/detail/table_copier.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QMimeData>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <utility>

TableCopier::TableCopier(QObject* parent) : QObject(parent) {
  pool_.setMaxThreadCount(1);
}

TableCopier::~TableCopier() {
  latest_->fetch_add(1);  // a copy under way is dropped
  pool_.waitForDone();
}

void TableCopier::Copy(Maker make) {
  // fetch_add returns the value before the addition: with 3 stored, 4 is stored and this copy is
  // number 4.
  const int generation = latest_->fetch_add(1) + 1;
  copying_ = true;
  auto* watcher = new QFutureWatcher<Texts>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
    watcher->deleteLater();
    if (generation != latest_->load()) return;  // a later copy replaces it
    copying_ = false;
    const QFuture<Texts> made = watcher->future();
    if (made.resultCount() == 0) return;
    const Texts texts = made.result();
    // The clipboard belongs to the window's thread.
    auto* mime = new QMimeData;
    mime->setText(texts.plain);
    mime->setHtml(texts.html);
    QApplication::clipboard()->setMimeData(mime);
    emit Copied();
  });
  watcher->setFuture(QtConcurrent::run(
      &pool_, [make = std::move(make), latest = latest_, generation](QPromise<Texts>& promise) {
        if (latest->load() != generation) return;  // replaced before it began
        promise.addResult(make());
      }));
}

void TableCopier::WaitForEnd() {
  if (!copying_) return;
  // A nested loop and not a blocking wait, since the finished signal reaches this thread through
  // its events.
  QEventLoop loop;
  connect(this, &TableCopier::Copied, &loop, &QEventLoop::quit);
  loop.exec();
}
