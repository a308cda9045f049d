// Worker threads that analyse batches of one text, each batch cut at word
// boundaries, each worker with a table of its own. A worker takes the
// batches in the order they came, so its table lists words in order of
// first appearance among its batches; the tables are joined in order of
// first appearance in the whole text at the end, on the workers' threads.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "analysis_pass.h"
#include "glossomat/base/bounded_queue.h"
#include "glossomat/base/task_group.h"

namespace glossomat::detail {

class BatchWorkers {
 public:
  // Each worker records into a table of its own; `table` gets them all.
  BatchWorkers(TWordFreqList& table, const StopWordSet& stopWords, std::size_t threads);
  ~BatchWorkers();
  BatchWorkers(const BatchWorkers&) = delete;
  BatchWorkers& operator=(const BatchWorkers&) = delete;

  // Queues a batch that starts at text offset `offset`; waits while a batch
  // for each worker is already waiting, so that memory stays small.
  // Rethrows what a worker threw.
  void Add(std::u16string batch, std::int64_t offset);
  // An empty buffer for the next batch, reusing those analysed already.
  std::u16string FreeBuffer();
  // Waits for every batch, joins the tables into `table` and returns the
  // sum of the figures. Rethrows what a worker threw.
  PassFigures Finish();

 private:
  struct Batch {
    std::u16string text;
    std::int64_t offset = 0;
  };
  struct Worker {
    TWordFreqList ownTable;
    std::unique_ptr<AnalysisPass> pass;
  };

  void Work(Worker& worker);

  TWordFreqList& table_;
  std::vector<std::unique_ptr<Worker>> workers_;
  base::BoundedQueue<Batch> waiting_;
  std::mutex freeMutex_;
  std::vector<std::u16string> free_;
  base::TaskGroup threads_;  // last: stopped and joined before what they use goes
};

}  // namespace glossomat::detail
