#include "lines_on_threads.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace glossomat::cli {
namespace {

// A stretch: enough lines that handing it over costs little beside
// formatting it (a few hundred kilobytes of a word list).
constexpr std::size_t kStretchLines = 8 * 1024;

}  // namespace

void WriteLinesOnThreads(
    std::size_t count, unsigned threads,
    const std::function<void(std::size_t begin, std::size_t end, Output& to)>& format,
    Output& out) {
  const std::size_t stretches = (count + kStretchLines - 1) / kStretchLines;
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, stretches));
  if (threads < 2) {
    format(0, count, out);
    return;
  }
  // Stretch s is formatted into slot s % slots once the stretch that held
  // the slot before is written.
  const std::size_t slots = 2 * std::size_t{threads};
  struct Slot {
    std::string text;
    bool ready = false;
  };
  std::vector<Slot> slot(slots);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t nextToFormat = 0;
  std::size_t written = 0;  // stretches written
  bool stop = false;
  std::exception_ptr failure;

  const auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock,
                   [&] { return stop || nextToFormat < std::min(stretches, written + slots); });
      if (stop || nextToFormat == stretches) return;
      const std::size_t s = nextToFormat++;
      lock.unlock();
      std::string text;
      std::exception_ptr thrown;
      try {
        Output to([&text](std::string_view bytes) { text += bytes; });
        format(s * kStretchLines, std::min(count, (s + 1) * kStretchLines), to);
      } catch (...) {
        thrown = std::current_exception();
      }
      lock.lock();
      if (thrown) {
        if (!failure) failure = thrown;
        stop = true;
        changed.notify_all();
        return;
      }
      slot[s % slots].text = std::move(text);
      slot[s % slots].ready = true;
      changed.notify_all();
    }
  };
  std::vector<std::thread> workers;
  try {
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads: those started do the work; with none, this one does.
  }
  const auto finish = [&] {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers) worker.join();
  };
  if (workers.empty()) {
    format(0, count, out);
    return;
  }
  try {
    std::unique_lock lock(mutex);
    while (written < stretches) {
      Slot& next = slot[written % slots];
      changed.wait(lock, [&] { return next.ready || stop; });
      if (!next.ready) break;  // a stretch failed
      std::string text = std::move(next.text);
      next.ready = false;
      lock.unlock();
      out += text;
      lock.lock();
      ++written;
      changed.notify_all();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace glossomat::cli
