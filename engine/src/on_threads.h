// Runs the same work on a few threads of its own and waits for them all.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

#include "glossomat/base/task_group.h"

namespace glossomat::detail {

// Threads for `units` units of work, a thread for each `unitsPerThread`
// (at least one), at most `most` (0: one per core).
inline std::size_t ThreadsForWork(std::size_t units, std::size_t unitsPerThread, unsigned most) {
  const std::size_t cap = most != 0 ? most : std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(units / unitsPerThread, 1, cap);
}

// Calls work(i) for i = 0 .. count - 1, each on a thread of its own (one
// alone runs on the calling thread); rethrows the first exception thrown.
// The works must not wait for each other: those that no thread could be
// started for (no memory for a stack, the limit of threads reached) run on
// the calling thread, one after another.
template <typename Work>
void OnThreads(std::size_t count, Work work) {
  if (count <= 1) {
    if (count == 1) work(std::size_t{0});
    return;
  }
  std::exception_ptr failureHere;
  {
    base::TaskGroup group;
    std::size_t started = 0;
    try {
      for (; started < count; ++started) group.Run([&work, i = started] { work(i); });
    } catch (const std::system_error&) {
    }
    for (std::size_t i = started; i < count; ++i) {
      try {
        work(i);
      } catch (...) {
        if (!failureHere) failureHere = std::current_exception();
      }
    }
    group.Wait();  // rethrows the first failure of the threads
  }
  if (failureHere) std::rethrow_exception(failureHere);
}

}  // namespace glossomat::detail
