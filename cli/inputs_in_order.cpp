#include "inputs_in_order.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace glossomat::cli {

unsigned CoreCount() {
  return std::max(1u, std::thread::hardware_concurrency());
}

void AnalyzeInputsInOrder(const std::vector<std::string>& names,
                          const AnalyzeInputFunction& analyze, const TakeOutcomeFunction& take,
                          unsigned threads, std::size_t ahead) {
  const std::size_t count = names.size();
  const std::size_t workers = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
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
  for (std::size_t i = 0; i < workers; ++i) pool.emplace_back(work);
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
