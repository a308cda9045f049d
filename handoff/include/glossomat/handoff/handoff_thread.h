// One side of a BoundedHandoff worked on a thread of its own: the reading
// thread that puts parts in, or the thread that takes them out and works on
// them while the caller goes on.
#pragma once

#include <cstddef>
#include <exception>
#include <thread>
#include <utility>

#include "glossomat/handoff/bounded_handoff.h"

namespace glossomat::handoff {

template <typename T>
class HandoffThread {
 public:
  // Runs `work(handoff())` on a new thread. Its return closes the handoff
  // (after the last item, when it puts them in); what it throws fails the
  // handoff, so that the other side sees it instead of waiting for ever.
  template <typename Work>
  HandoffThread(std::size_t capacity, Work work)
      : handoff_(capacity), thread_([this, work = std::move(work)]() mutable {
          try {
            work(handoff_);
            handoff_.Close();
          } catch (...) {
            handoff_.Fail(std::current_exception());
          }
        }) {}
  // Stops the handoff, so that the work ends at its next Push or Pop, and
  // waits for the thread. Work that waits on something else (a pipe, say)
  // must be woken by the owner first (Stop(), then its own wake-up).
  ~HandoffThread() {
    Stop();
    if (thread_.joinable()) thread_.join();
  }
  HandoffThread(const HandoffThread&) = delete;
  HandoffThread& operator=(const HandoffThread&) = delete;

  // The caller's side of the handoff.
  BoundedHandoff<T>& handoff() { return handoff_; }
  void Stop() { handoff_.Stop(); }

  // Waits for the work to end, then rethrows what it threw, if anything.
  void Join() {
    if (thread_.joinable()) thread_.join();
    if (const std::exception_ptr failure = handoff_.Failure()) std::rethrow_exception(failure);
  }

 private:
  BoundedHandoff<T> handoff_;
  std::thread thread_;  // last: it starts once the handoff exists
};

}  // namespace glossomat::handoff
