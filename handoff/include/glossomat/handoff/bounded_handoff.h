// A bounded first-in first-out queue between two threads, one putting items
// in and one taking them out, for work that is handed along in parts: the
// bound keeps memory small whatever the size of the input, and a side that
// fails or stops early never leaves the other waiting.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace glossomat::handoff {

template <typename T>
class BoundedHandoff {
 public:
  // At most `capacity` items (at least one) wait between the two sides.
  explicit BoundedHandoff(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}
  BoundedHandoff(const BoundedHandoff&) = delete;
  BoundedHandoff& operator=(const BoundedHandoff&) = delete;

  // The putting side. Waits while `capacity` items wait already; false, with
  // the item dropped, once the handoff is stopped, closed or has failed: the
  // putting side then ends.
  bool Push(T item) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, [this] { return items_.size() < capacity_ || Refused(); });
    if (Refused()) return false;
    items_.push_back(std::move(item));
    lock.unlock();
    notEmpty_.notify_one();
    return true;
  }

  // The putting side: no more items; Pop gives the waiting ones, then nothing.
  // (Closed by the taking side, it refuses whatever is put in after it.)
  void Close() {
    ChangeAndWakeBoth([this] { closed_ = true; });
  }

  // Either side: the work failed. Pop rethrows `failure` once the items put
  // before it are taken, and Push refuses what comes after it. The first
  // failure is the one kept.
  void Fail(std::exception_ptr failure) {
    ChangeAndWakeBoth([this, &failure] {
      if (!failure_) failure_ = std::move(failure);
    });
  }

  // The taking side. Waits for the next item; nothing once the handoff is
  // closed and every item taken, or once it is stopped. Rethrows the failure
  // once the items put before it are taken.
  std::optional<T> Pop() {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [this] { return !items_.empty() || Refused(); });
    if (stopped_) return std::nullopt;
    if (items_.empty()) {
      if (failure_) std::rethrow_exception(failure_);
      return std::nullopt;
    }
    T item = std::move(items_.front());
    items_.pop_front();
    lock.unlock();
    notFull_.notify_one();
    return item;
  }

  // Either side, typically the taking one when it has seen enough or is gone:
  // ends every wait; Push refuses from now on and Pop gives nothing.
  void Stop() {
    ChangeAndWakeBoth([this] { stopped_ = true; });
  }

  bool Stopped() const {
    const std::lock_guard lock(mutex_);
    return stopped_;
  }

  // The failure Fail recorded, or none.
  std::exception_ptr Failure() const {
    const std::lock_guard lock(mutex_);
    return failure_;
  }

  // Push for items that are buffers: waits for room, then fills one given
  // back (or a new one) with `fill(T&)` and puts it in. Taking the spare only
  // once there is room leaves the taking side the time to give one back; a
  // spare taken at once, while the queue is full, was mostly a new buffer, a
  // few pages from the system each time.
  template <typename Fill>
  bool PushFilled(Fill&& fill) {
    T item{};
    {
      std::unique_lock lock(mutex_);
      notFull_.wait(lock, [this] { return items_.size() < capacity_ || Refused(); });
      if (Refused()) return false;
      if (!spare_.empty()) {
        item = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    std::forward<Fill>(fill)(item);
    // With one putting side, the room found above is still there.
    return Push(std::move(item));
  }

  // The taking side gives back an item it is done with, and PushFilled fills
  // it again instead of a new one: for buffers, fresh memory from the system
  // for every part costs more than the copy into it.
  void GiveBack(T spent) {
    const std::lock_guard lock(mutex_);
    // More than this can never be in use at once.
    if (spare_.size() <= capacity_) spare_.push_back(std::move(spent));
  }

 private:
  // What stops the putting side, and ends the taking side's wait.
  bool Refused() const { return stopped_ || closed_ || failure_ != nullptr; }

  // Closing, failing and stopping: the state changed under the lock, then
  // every wait on either side woken to look at it.
  template <typename Change>
  void ChangeAndWakeBoth(Change change) {
    {
      const std::lock_guard lock(mutex_);
      change();
    }
    notFull_.notify_all();
    notEmpty_.notify_all();
  }

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable notFull_;
  std::condition_variable notEmpty_;
  std::deque<T> items_;
  std::vector<T> spare_;
  bool closed_ = false;
  bool stopped_ = false;
  std::exception_ptr failure_;
};

}  // namespace glossomat::handoff
