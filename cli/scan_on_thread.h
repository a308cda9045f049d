// The metrics' scan of one input on a thread of its own, so that it runs
// beside the analysis instead of after it.
#pragma once

#include <string>
#include <string_view>

#include "glossomat/handoff/handoff_thread.h"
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
  void Run(handoff::BoundedHandoff<std::u16string>& parts);

  static constexpr std::size_t kMostQueued = 4;
  textmetrics::ScanCounts counts_;
  handoff::HandoffThread<std::u16string> thread_;  // last: it starts once the rest exists
};

}  // namespace glossomat::cli
