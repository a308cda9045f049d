#include "inputs_in_order.h"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "glossomat/base/in_order.h"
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
  // No more inputs are open at once than the descriptor limit allows, so
  // that none fails for want of one.
  const std::size_t workers = std::min<std::size_t>(threads, InputsTheDescriptorsAllow());
  base::MakeInOrder<InputOutcome>(
      names.size(), workers, ahead, [&](std::size_t index) { return analyze(index, names[index]); },
      take);
}

}  // namespace glossomat::cli
