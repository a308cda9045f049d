#include "scan_on_thread.h"

namespace glossomat::cli {

ScanOnThread::ScanOnThread()
    : thread_(kMostQueued, [this](handoff::BoundedHandoff<std::u16string>& parts) { Run(parts); }) {
}

void ScanOnThread::Feed(std::u16string_view part) {
  // A part's copy goes into a string the scan is done with: a fresh one of
  // 128 KiB each time would be fresh pages from the system each time.
  // Refused only once the scan has failed, which Finish reports.
  thread_.handoff().PushFilled([part](std::u16string& copy) { copy.assign(part); });
}

textmetrics::ScanCounts ScanOnThread::Finish() {
  thread_.handoff().Close();
  thread_.Join();
  return counts_;
}

void ScanOnThread::Run(handoff::BoundedHandoff<std::u16string>& parts) {
  textmetrics::SentenceScan scan;
  while (std::optional<std::u16string> part = parts.Pop()) {
    scan.Feed(*part);
    parts.GiveBack(std::move(*part));
  }
  counts_ = scan.Finish();
}

}  // namespace glossomat::cli
