#include "inputs_in_order.h"

#include <sys/resource.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "thread_count.h"

namespace glossomat::cli {

unsigned CoreCount() {
  return ThreadCount();
}

std::size_t InputsTheDescriptorsAllow() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::numeric_limits<std::size_t>::max();
  }
  std::size_t open = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end;
       !error && entry != end; entry.increment(error)) {
    ++open;
  }
  if (open == 0) open = 3;  // no /proc: the standard three
  // The listing's own descriptor was among those counted.
  const std::size_t free = limit.rlim_cur > open - 1 ? limit.rlim_cur - (open - 1) : 0;
  return std::max<std::size_t>(1, free / kMostDescriptorsPerInput);
}

void AnalyzeInputsInOrder(const std::vector<std::string>& names,
                          const AnalyzeInputFunction& analyze, const TakeOutcomeFunction& take,
                          unsigned threads, std::size_t ahead) {
  const std::size_t count = names.size();
  // No more inputs are open at once than the descriptor limit allows, so
  // that none fails for want of one.
  const std::size_t workers = std::clamp<std::size_t>(
      threads, 1, std::min(std::max<std::size_t>(count, 1), InputsTheDescriptorsAllow()));
  const std::size_t aheadLimit = std::max(ahead, workers);  // started but not yet taken

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<InputOutcome>> done(count);
  std::size_t nextToStart = 0;
  std::size_t nextToTake = 0;

  const auto work = [&] {
    for (;;) {
      std::size_t index;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock,
                     [&] { return nextToStart == count || nextToStart < nextToTake + aheadLimit; });
        if (nextToStart == count) return;
        index = nextToStart++;
      }
      InputOutcome outcome = analyze(index, names[index]);
      {
        const std::lock_guard lock(mutex);
        done[index] = std::move(outcome);
      }
      changed.notify_all();
    }
  };

  std::vector<std::jthread> pool;
  pool.reserve(workers);
  // A thread that cannot be started (no memory for its stack, the limit of
  // threads reached) means fewer threads; with none, the taker analyses
  // each input itself.
  // One input at a time needs no thread beside this one.
  try {
    for (std::size_t i = 0; i < workers && workers > 1; ++i) pool.emplace_back(work);
  } catch (const std::system_error&) {
  }
  // Should `take` throw, no further input starts, so that the threads end.
  const auto startNoMore = [&] {
    {
      const std::lock_guard lock(mutex);
      nextToStart = count;
    }
    changed.notify_all();
  };
  try {
    while (nextToTake < count) {
      const std::size_t index = nextToTake;
      InputOutcome outcome;
      {
        // No thread started: the input is analysed here, in turn.
        if (pool.empty()) done[index] = analyze(index, names[index]);
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return done[nextToTake].has_value(); });
        outcome = std::move(*done[nextToTake]);
        done[nextToTake].reset();
        ++nextToTake;
      }
      changed.notify_all();
      take(index, std::move(outcome));
    }
  } catch (...) {
    startNoMore();
    throw;
  }
}

}  // namespace glossomat::cli
