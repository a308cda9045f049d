// The metrics' scan of one input on a thread of its own, so that it runs
// beside the analysis instead of after it.
#pragma once

#include <string>
#include <string_view>

#include "glossomat/base/bounded_queue.h"
#include "glossomat/base/task_group.h"
#include "glossomat/textmetrics/sentence_scan.h"

namespace glossomat::cli {

class ScanOnThread {
 public:
  ScanOnThread();
  // Stops the scan if Finish was not called, and waits for its thread.
  ~ScanOnThread() = default;
  ScanOnThread(const ScanOnThread&) = delete;
  ScanOnThread& operator=(const ScanOnThread&) = delete;

  // Hands over a copy of the next part; waits while a few are still queued.
  void Feed(std::u16string_view part);
  // Ends the text and returns its counts; rethrows what the scan threw.
  textmetrics::ScanCounts Finish();

 private:
  void Run(base::BoundedQueue<std::u16string>& parts);

  static constexpr std::size_t kMostQueued = 4;
  textmetrics::ScanCounts counts_;
  base::BoundedQueue<std::u16string> parts_{kMostQueued};
  base::TaskGroup thread_;  // last: it starts once the rest exists
};

}  // namespace glossomat::cli
