// The metrics' scan of one input on a thread of its own, so that it runs
// beside the analysis instead of after it.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "glossomat/textmetrics/sentence_scan.h"

namespace glossomat::cli {

class ScanOnThread {
 public:
  ScanOnThread();
  ~ScanOnThread();
  ScanOnThread(const ScanOnThread&) = delete;
  ScanOnThread& operator=(const ScanOnThread&) = delete;

  // Hands over a copy of the next part; waits while a few are still queued.
  void Feed(std::u16string_view part);
  // Ends the text and returns its counts.
  textmetrics::ScanCounts Finish();

 private:
  void Run();

  static constexpr std::size_t kMostQueued = 4;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::u16string> queue_;
  std::vector<std::u16string> spare_;  // parts scanned, kept for their room
  bool ended_ = false;
  textmetrics::ScanCounts counts_;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace glossomat::cli
