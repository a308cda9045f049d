#include "batch_workers.h"

#include "part_tables_join.h"

namespace glossomat::detail {

BatchWorkers::BatchWorkers(TWordFreqList& table, const StopWordSet& stopWords, std::size_t threads)
    : table_(table), waiting_(threads) {
  for (std::size_t i = 0; i < threads; ++i) {
    auto worker = std::make_unique<Worker>();
    worker->pass = std::make_unique<AnalysisPass>(worker->ownTable, stopWords);
    workers_.push_back(std::move(worker));
  }
  // A worker's failure stops the group, and with it the queue: Add and
  // Finish then stop waiting and rethrow it.
  waiting_.StopWith(threads_.StopToken());
  for (const auto& worker : workers_) threads_.Run([this, &worker] { Work(*worker); });
}

// Unfinished, the analysis is being abandoned: the group stops the workers.
BatchWorkers::~BatchWorkers() = default;

void BatchWorkers::Add(std::u16string batch, std::int64_t offset) {
  if (!waiting_.Push({std::move(batch), offset})) threads_.Wait();  // rethrows the failure
}

std::u16string BatchWorkers::FreeBuffer() {
  std::lock_guard lock(freeMutex_);
  if (free_.empty()) return {};
  std::u16string buffer = std::move(free_.back());
  free_.pop_back();
  buffer.clear();
  return buffer;
}

PassFigures BatchWorkers::Finish() {
  waiting_.Close();
  threads_.Wait();
  PassFigures figures;
  for (const auto& worker : workers_) {
    worker->pass->EndTable(false);
    figures += worker->pass->Figures();
  }
  std::vector<TWordFreqList*> tables;
  for (const auto& worker : workers_) tables.push_back(&worker->ownTable);
  PartTablesJoin::Join(table_, tables, workers_.size());
  return figures;
}

void BatchWorkers::Work(Worker& worker) {
  while (std::optional<Batch> batch = waiting_.Pop()) {
    worker.pass->SkipTo(batch->offset);
    worker.pass->Visit(batch->text.data(), batch->text.size());
    worker.pass->EndText();  // a batch ends at a word boundary
    std::lock_guard lock(freeMutex_);
    free_.push_back(std::move(batch->text));
  }
}

}  // namespace glossomat::detail
