// A bounded first-in first-out queue between threads, one or several putting
// items in and one or several taking them out, for work that is handed along
// in parts: the bound keeps memory small whatever the size of the input, and
// a side that fails or stops early never leaves another waiting.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace glossomat::base {

template <typename T>
class BoundedQueue {
 public:
  // At most `capacity` items (at least one) wait between the two sides.
  explicit BoundedQueue(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}
  BoundedQueue(const BoundedQueue&) = delete;
  BoundedQueue& operator=(const BoundedQueue&) = delete;

  // The putting side. Waits while `capacity` items wait already; false, with
  // the item dropped, once the queue is stopped, closed or has failed: the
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

  // The putting side: no more items; Pop gives the waiting ones, then nothing,
  // to every taker. (Closed by the taking side, it refuses whatever is put in
  // after it.)
  void Close() {
    ChangeAndWakeAll([this] { closed_ = true; });
  }

  // Any side: the work failed. Pop rethrows `failure` (see there), and Push
  // refuses what comes after it. The first
  // failure is the one kept.
  void Fail(std::exception_ptr failure) {
    ChangeAndWakeAll([this, &failure] {
      if (!failure_) failure_ = std::move(failure);
    });
  }

  // The taking side. Waits for the next item; nothing once the queue is
  // closed and every item taken, or once it is stopped. Rethrows the failure
  // once the items put before it are taken, or at once if the queue was
  // stopped too (a failed task stops its group, and with it the queue): a
  // failure never reads as the end. Each item goes to one taker.
  std::optional<T> Pop() {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [this] { return !items_.empty() || Refused(); });
    if (failure_ && (stopped_ || items_.empty())) std::rethrow_exception(failure_);
    if (stopped_ || items_.empty()) return std::nullopt;
    T item = std::move(items_.front());
    items_.pop_front();
    lock.unlock();
    notFull_.notify_one();
    return item;
  }

  // Any side, typically a taking one when it has seen enough or is gone:
  // ends every wait; Push refuses from now on and Pop gives nothing.
  void Stop() {
    ChangeAndWakeAll([this] { stopped_ = true; });
  }

  // Stops the queue when `token` is asked to stop (at once if it was already):
  // a group's stop (see TaskGroup) then frees whoever waits here.
  void StopWith(std::stop_token token) { stopWith_.emplace(std::move(token), Stopper{this}); }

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
    // With one putting side the room found above is still there; with
    // several, Push waits for it again.
    return Push(std::move(item));
  }

  // A taking side gives back an item it is done with, and PushFilled fills
  // it again instead of a new one: for buffers, fresh memory from the system
  // for every part costs more than the copy into it.
  void GiveBack(T spent) {
    const std::lock_guard lock(mutex_);
    // More than this can never be in use at once.
    if (spare_.size() <= capacity_) spare_.push_back(std::move(spent));
  }

 private:
  struct Stopper {
    BoundedQueue* queue;
    void operator()() const { queue->Stop(); }
  };

  // What stops the putting side, and ends the taking side's wait.
  bool Refused() const { return stopped_ || closed_ || failure_ != nullptr; }

  // Closing, failing and stopping: the state changed under the lock, then
  // every wait on every side woken to look at it.
  template <typename Change>
  void ChangeAndWakeAll(Change change) {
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
  // Last: gone (and no longer running) before the rest of the queue.
  std::optional<std::stop_callback<Stopper>> stopWith_;
};

// Runs `work(queue)` as one side of `queue`: its return closes the queue
// (after the last item, when it puts them in); what it throws fails the
// queue, so that the other side sees it instead of waiting for ever, and is
// thrown on (to the TaskGroup that runs it).
template <typename T, typename Work>
void AsSideOf(BoundedQueue<T>& queue, Work&& work) {
  try {
    std::forward<Work>(work)(queue);
    queue.Close();
  } catch (...) {
    queue.Fail(std::current_exception());
    throw;
  }
}

}  // namespace glossomat::base
