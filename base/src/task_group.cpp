/*
 * Joins the group's threads and rethrows from Wait the first failure recorded, while each failure,
 * kept or not, also requests a stop.
 */
#include "glossomat/base/task_group.h"

namespace glossomat::base {

TaskGroup::~TaskGroup() {
  stop_.request_stop();
  threads_.clear();  // joins each
}

void TaskGroup::Wait() {
  for (std::jthread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
  std::exception_ptr failure;
  {
    const std::lock_guard lock(mutex_);
    // Taken out as well as read, so a second Wait does not rethrow it.
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

void TaskGroup::Failed(std::exception_ptr failure) {
  {
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
  }
  stop_.request_stop();
}

}  // namespace glossomat::base
