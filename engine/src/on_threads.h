// Runs the same work on a few threads of its own and waits for them all.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace glossomat::detail {

// Threads for `units` units of work, a thread for each `unitsPerThread`
// (at least one), at most `most` (0: one per core).
inline std::size_t ThreadsForWork(std::size_t units, std::size_t unitsPerThread, unsigned most) {
  const std::size_t cap = most != 0 ? most : std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(units / unitsPerThread, 1, cap);
}

// Calls work(i) for i = 0 .. count - 1, each on a thread of its own (one
// alone runs on the calling thread); rethrows the first exception thrown.
template <typename Work>
void OnThreads(std::size_t count, Work work) {
  if (count <= 1) {
    if (count == 1) work(std::size_t{0});
    return;
  }
  std::mutex failureMutex;
  std::exception_ptr failure;
  {
    std::vector<std::jthread> threads;
    threads.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      threads.emplace_back([&, i] {
        try {
          work(i);
        } catch (...) {
          std::lock_guard lock(failureMutex);
          if (!failure) failure = std::current_exception();
        }
      });
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace glossomat::detail
