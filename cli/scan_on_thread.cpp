#include "scan_on_thread.h"

namespace glossomat::cli {

ScanOnThread::ScanOnThread() {
  parts_.StopWith(thread_.StopToken());
  thread_.Run([this] { base::AsSideOf(parts_, [this](auto& parts) { Run(parts); }); });
}

void ScanOnThread::Feed(std::u16string_view part) {
  // A part's copy goes into a string the scan is done with: a fresh one of
  // 128 KiB each time would be fresh pages from the system each time.
  // Refused only once the scan has failed, which Finish reports.
  parts_.PushFilled([part](std::u16string& copy) { copy.assign(part); });
}

textmetrics::ScanCounts ScanOnThread::Finish() {
  parts_.Close();
  thread_.Wait();
  return counts_;
}

void ScanOnThread::Run(base::BoundedQueue<std::u16string>& parts) {
  textmetrics::SentenceScan scan;
  while (std::optional<std::u16string> part = parts.Pop()) {
    scan.Feed(*part);
    parts.GiveBack(std::move(*part));
  }
  counts_ = scan.Finish();
}

}  // namespace glossomat::cli
