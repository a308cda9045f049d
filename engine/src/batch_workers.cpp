#include "batch_workers.h"

#include "part_tables_join.h"

namespace glossomat::detail {

BatchWorkers::BatchWorkers(TWordFreqList& table, const StopWordSet& stopWords, std::size_t threads)
    : table_(table) {
  for (std::size_t i = 0; i < threads; ++i) {
    auto worker = std::make_unique<Worker>();
    worker->pass = std::make_unique<AnalysisPass>(worker->ownTable, stopWords);
    workers_.push_back(std::move(worker));
  }
  threads_.reserve(threads);
  for (const auto& worker : workers_) threads_.emplace_back([this, &worker] { Work(*worker); });
}

BatchWorkers::~BatchWorkers() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    waiting_.clear();  // unfinished: the analysis is being abandoned
  }
  changed_.notify_all();
}

void BatchWorkers::Add(std::u16string batch, std::int64_t offset) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting_.size() < workers_.size() || failure_; });
  RethrowFailure();
  waiting_.push_back({std::move(batch), offset});
  lock.unlock();
  changed_.notify_all();
}

std::u16string BatchWorkers::FreeBuffer() {
  std::lock_guard lock(mutex_);
  if (free_.empty()) return {};
  std::u16string buffer = std::move(free_.back());
  free_.pop_back();
  buffer.clear();
  return buffer;
}

PassFigures BatchWorkers::Finish() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return (waiting_.empty() && busy_ == 0) || failure_; });
    RethrowFailure();
    closing_ = true;
  }
  changed_.notify_all();
  for (std::jthread& thread : threads_) thread.join();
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
  for (;;) {
    Batch batch;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !waiting_.empty() || closing_; });
      if (waiting_.empty()) return;
      batch = std::move(waiting_.front());
      waiting_.pop_front();
      ++busy_;
    }
    changed_.notify_all();
    std::exception_ptr failure;
    try {
      worker.pass->SkipTo(batch.offset);
      worker.pass->Visit(batch.text.data(), batch.text.size());
      worker.pass->EndText();  // a batch ends at a word boundary
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      --busy_;
      if (failure && !failure_) failure_ = failure;
      free_.push_back(std::move(batch.text));
    }
    changed_.notify_all();
  }
}

void BatchWorkers::RethrowFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace glossomat::detail
