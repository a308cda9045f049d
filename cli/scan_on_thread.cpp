#include "scan_on_thread.h"

namespace glossomat::cli {

ScanOnThread::ScanOnThread() : thread_([this] { Run(); }) {}

ScanOnThread::~ScanOnThread() {
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ScanOnThread::Feed(std::u16string_view part) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < kMostQueued || failure_; });
  if (failure_) return;  // Finish reports it
  // A part's copy goes into a string the scan is done with: a fresh one of
  // 128 KiB each time would be fresh pages from the system each time.
  std::u16string copy;
  if (!spare_.empty()) {
    copy = std::move(spare_.back());
    spare_.pop_back();
  }
  copy.assign(part);
  queue_.push_back(std::move(copy));
  lock.unlock();
  changed_.notify_all();
}

textmetrics::ScanCounts ScanOnThread::Finish() {
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
  thread_.join();
  if (failure_) std::rethrow_exception(failure_);
  return counts_;
}

void ScanOnThread::Run() {
  try {
    textmetrics::SentenceScan scan;
    for (;;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !queue_.empty() || ended_; });
      if (queue_.empty()) break;
      std::u16string part = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      changed_.notify_all();
      scan.Feed(part);
      lock.lock();
      spare_.push_back(std::move(part));
    }
    counts_ = scan.Finish();
  } catch (...) {
    const std::lock_guard lock(mutex_);
    failure_ = std::current_exception();
    queue_.clear();
    changed_.notify_all();
  }
}

}  // namespace glossomat::cli
