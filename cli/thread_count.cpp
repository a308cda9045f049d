#include "thread_count.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>

#include "terminal_quoted.h"

namespace glossomat::cli {
namespace {

constexpr const char* kVariable = "GLOSSOMAT_THREADS";

std::optional<unsigned> ChosenCount() {
  const char* const value = std::getenv(kVariable);
  if (value == nullptr) return std::nullopt;
  const std::string_view text(value);
  unsigned count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || count == 0 ||
      count > kMostThreads) {
    return 0;  // set, but not a count
  }
  return count;
}

// The processors this process may run on: under `taskset -c 0` one, though
// the machine has more, so that one core is not given a thread per core.
unsigned AffinityCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// The threads ready to run on the whole machine now, ours included;
// nothing where /proc does not say.
std::optional<unsigned> ThreadsRunning() {
  std::ifstream stat("/proc/stat");
  std::string line;
  constexpr std::string_view kKey = "procs_running ";
  while (std::getline(stat, line)) {
    if (!line.starts_with(kKey)) continue;
    unsigned running = 0;
    const char* const end = line.data() + line.size();
    if (std::from_chars(line.data() + kKey.size(), end, running).ec != std::errc()) break;
    return running;
  }
  return std::nullopt;
}

}  // namespace

unsigned ThreadsForOneText() {
  if (std::optional<unsigned> chosen = ChosenCount(); chosen && *chosen != 0) return *chosen;
  const unsigned count = ThreadCount();
  const std::optional<unsigned> running = ThreadsRunning();
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  if (!running || online <= 0) return count;
  const auto others = static_cast<long>(*running) - 1;  // this thread runs too
  const long outside = std::max<long>(0, online - static_cast<long>(AffinityCount()));
  const long othersInside = std::max<long>(0, others - outside);
  return static_cast<unsigned>(std::clamp<long>(static_cast<long>(count) - othersInside, 1, count));
}

std::optional<std::string> ThreadCountProblem() {
  if (ChosenCount() != 0u) return std::nullopt;
  return std::string(kVariable) + "=" + TerminalQuoted(std::getenv(kVariable)) +
         " is not a count from 1 to " + std::to_string(kMostThreads);
}

unsigned ThreadCount() {
  static const unsigned count = [] {
    const std::optional<unsigned> chosen = ChosenCount();
    return chosen && *chosen != 0 ? *chosen : AffinityCount();
  }();
  return count;
}

}  // namespace glossomat::cli
