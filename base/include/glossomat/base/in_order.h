// Items made side by side on threads and taken one by one, in order, on the
// calling thread: what the command line's inputs and a long list's lines are
// handed over with. Built on the kit's two shapes: the items' indices go to
// the threads through a BoundedQueue, the threads run as a TaskGroup.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <semaphore>
#include <system_error>
#include <utility>
#include <vector>

#include "glossomat/base/bounded_queue.h"
#include "glossomat/base/task_group.h"

namespace glossomat::base {

// Makes items 0 .. count-1 with `make(index)` on up to `threads` threads and
// hands each to `take(index, Result&&)` on the calling thread in index order,
// once it is made, so that what `take` sees never depends on timing. At most
// `ahead` items (at least one a thread) are started and not yet taken, which
// keeps memory small however many there are. What `make` throws for an item
// is thrown by this call in that item's turn, after every item before it was
// taken; what `take` throws ends the call, the threads ending with the item
// they are on. With one thread, or when no thread can be started (no memory
// for a stack, the limit of threads reached), the calling thread makes each
// item in turn; fewer threads start when fewer can.
template <typename Result, typename Make, typename Take>
void MakeInOrder(std::size_t count, std::size_t threads, std::size_t ahead, const Make& make,
                 const Take& take) {
  const std::size_t workers = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
  const std::size_t aheadLimit = std::max(ahead, workers);

  // The taker puts an item's index in `toMake` only once the one
  // `aheadLimit` before it is taken: item i waits in slot i % aheadLimit,
  // which the taker has emptied by then.
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr failure;
    std::binary_semaphore made{0};
  };
  std::vector<Slot> slots(workers > 1 ? aheadLimit : 0);
  BoundedQueue<std::size_t> toMake(aheadLimit);
  TaskGroup pool;  // last: its threads end before the slots and the queue go
  toMake.StopWith(pool.StopToken());

  const auto work = [&] {
    while (const std::optional<std::size_t> index = toMake.Pop()) {
      Slot& slot = slots[*index % aheadLimit];
      try {
        slot.result.emplace(make(*index));
      } catch (...) {
        slot.failure = std::current_exception();
      }
      slot.made.release();
    }
  };
  std::size_t started = 0;
  try {
    for (; workers > 1 && started < workers; ++started) pool.Run(work);
  } catch (const std::system_error&) {
  }
  if (started == 0) {
    for (std::size_t index = 0; index < count; ++index) take(index, make(index));
    return;
  }
  for (std::size_t index = 0; index < std::min(count, aheadLimit); ++index) toMake.Push(index);
  for (std::size_t index = 0; index < count; ++index) {
    Slot& slot = slots[index % aheadLimit];
    slot.made.acquire();
    if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
    Result result = std::move(*slot.result);
    slot.result.reset();
    if (index + aheadLimit < count) toMake.Push(index + aheadLimit);
    take(index, std::move(result));
  }
  toMake.Close();
  pool.Wait();
}

}  // namespace glossomat::base
