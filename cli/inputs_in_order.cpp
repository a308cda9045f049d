#include "inputs_in_order.h"

#include <sys/resource.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>
#include <semaphore>
#include <system_error>
#include <utility>

#include "glossomat/base/bounded_queue.h"
#include "glossomat/base/task_group.h"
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

  // The taker puts an input's index in `toStart` only once the one
  // `aheadLimit` before it is taken, so no more than `aheadLimit` are started
  // and not yet taken, and input i's outcome waits in slot i % aheadLimit,
  // which the taker has emptied by then.
  struct Slot {
    std::optional<InputOutcome> outcome;
    std::exception_ptr failure;  // what analysing it threw, thrown on by the taker
    std::binary_semaphore done{0};
  };
  std::vector<Slot> slots(aheadLimit);
  base::BoundedQueue<std::size_t> toStart(aheadLimit);
  base::TaskGroup pool;  // last: its threads end before the slots and the queue go
  toStart.StopWith(pool.StopToken());

  const auto work = [&] {
    while (const std::optional<std::size_t> index = toStart.Pop()) {
      Slot& slot = slots[*index % aheadLimit];
      try {
        slot.outcome = analyze(*index, names[*index]);
      } catch (...) {
        slot.failure = std::current_exception();
      }
      slot.done.release();
    }
  };
  // A thread that cannot be started (no memory for its stack, the limit of
  // threads reached) means fewer threads; with none, the taker analyses
  // each input itself. One input at a time needs no thread beside this one.
  std::size_t started = 0;
  try {
    for (; started < workers && workers > 1; ++started) pool.Run(work);
  } catch (const std::system_error&) {
  }
  if (started == 0) {
    for (std::size_t index = 0; index < count; ++index) take(index, analyze(index, names[index]));
    return;
  }

  // Should `take` throw, the queue refuses what is left and the pool's
  // threads end with the input they are on.
  for (std::size_t index = 0; index < std::min(count, aheadLimit); ++index) toStart.Push(index);
  for (std::size_t index = 0; index < count; ++index) {
    Slot& slot = slots[index % aheadLimit];
    slot.done.acquire();
    if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
    InputOutcome outcome = std::move(*slot.outcome);
    slot.outcome.reset();
    if (index + aheadLimit < count) toStart.Push(index + aheadLimit);
    take(index, std::move(outcome));
  }
  toStart.Close();
  pool.Wait();
}

}  // namespace glossomat::cli
