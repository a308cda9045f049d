// Tasks run each on a thread of its own under one stop source: a task that
// fails asks the others to stop, and Wait rethrows the first failure once
// every task has ended. Leaving the group's scope stops and waits for it, so
// no task outlives what it works on.
#pragma once

#include <concepts>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace glossomat::base {

class TaskGroup {
 public:
  TaskGroup() = default;
  // Asks every task to stop and waits for them; a failure nobody waited for
  // is dropped (the owner is going away, or already failed otherwise).
  ~TaskGroup();
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;

  // Starts `task()` or `task(std::stop_token)` on a new thread. What it
  // throws is kept (the first of all the tasks') and stops the others.
  template <typename Task>
  void Run(Task task) {
    threads_.emplace_back([this, task = std::move(task)]() mutable {
      try {
        if constexpr (std::invocable<Task&, std::stop_token>) {
          task(stop_.get_token());
        } else {
          task();
        }
      } catch (...) {
        Failed(std::current_exception());
      }
    });
  }

  // What each task is given: asked to stop by RequestStop, by a failure, or
  // when the group goes away. A BoundedQueue stopped with it frees whoever
  // waits on it.
  std::stop_token StopToken() const { return stop_.get_token(); }
  void RequestStop() { stop_.request_stop(); }

  // Waits for every task started so far, then rethrows the first failure
  // (once: a second Wait sees none).
  void Wait();

 private:
  void Failed(std::exception_ptr failure);

  std::stop_source stop_;
  std::mutex mutex_;
  std::exception_ptr failure_;
  std::vector<std::jthread> threads_;  // last: joined before the rest goes
};

}  // namespace glossomat::base
