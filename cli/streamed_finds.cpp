/*
 * Numbers the streamed words on the caller's thread and gathers them into chunks, which go to
 * worker threads that count phrases and repetitions. Threads start with the first full chunk; a
 * shorter text is counted by the caller in Finish. Repetitions without phrases bypass numbers,
 * chunks and workers altogether.
 */
#include "streamed_finds.h"

#include <algorithm>

namespace glossomat::cli {

StreamedFinds::StreamedFinds(int phraseWords, int repeatSpan, unsigned phraseThreads)
    : chunk_(std::make_shared<Chunk>()) {
  if (phraseWords == 0) {
    // Repetitions alone cost little a word: found where the words are
    // streamed, each group spelt from the word at hand.
    repeatsHere_ = std::make_unique<phrases::StreamedRepeats>(repeatSpan);
    // Leaves workers_ empty, so Take and Finish must test repeatsHere_ before they touch the
    // workers.
    return;
  }
  // At least one worker, as Finish reads the front one.
  const std::size_t count = std::max(1u, phraseThreads);
  for (std::size_t share = 0; share < count; ++share) {
    auto worker = std::make_unique<Worker>();
    if (phraseWords != 0) {
      worker->phrases = std::make_unique<phrases::StreamedPhrases>(phraseWords, share, count);
    }
    if (repeatSpan != 0 && share == 0) {
      worker->repeats = std::make_unique<phrases::StreamedRepeats>(repeatSpan);
    }
    workers_.push_back(std::move(worker));
  }
  chunk_->reserve(kChunkWords);
}

void StreamedFinds::Take(const StreamedWord* words, std::size_t count) {
  if (repeatsHere_) {
    repeatsHere_->Take(words, count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) chunk_->push_back(numbers_.Number(words[i]));
  // The words of one call stay together, so a chunk can pass the limit: 4000 held and 200 taken
  // make one of 4200.
  if (chunk_->size() >= kChunkWords) Hand();
}

void StreamedFinds::Hand() {
  if (!started_) {
    started_ = true;
    for (const std::unique_ptr<Worker>& worker : workers_) {
      worker->chunks.StopWith(threads_.StopToken());
      threads_.Run([worker = worker.get()] {
        base::AsSideOf(worker->chunks, [worker](auto& chunks) {
          while (std::optional<std::shared_ptr<const Chunk>> chunk = chunks.Pop()) {
            worker->Count(**chunk);
          }
        });
      });
    }
  }
  // A refused chunk means the work failed, which Finish rethrows.
  const std::shared_ptr<const Chunk> full = std::move(chunk_);
  // The workers share one chunk and only read it, so filling goes on in a new one.
  for (const std::unique_ptr<Worker>& worker : workers_) worker->chunks.Push(full);
  chunk_ = std::make_shared<Chunk>();
  chunk_->reserve(kChunkWords);
}

void StreamedFinds::Finish() {
  if (repeatsHere_) {
    repeats = repeatsHere_->Finish(nullptr);
    return;
  }
  if (started_) {
    // May be empty if the text ended just as a chunk was handed over.
    if (!chunk_->empty()) Hand();
    for (const std::unique_ptr<Worker>& worker : workers_) worker->chunks.Close();
    // The workers' counts may be read only after this wait.
    threads_.Wait();
  } else {
    for (const std::unique_ptr<Worker>& worker : workers_) worker->Count(*chunk_);
  }
  chunk_.reset();
  if (workers_.front()->repeats) repeats = workers_.front()->repeats->Finish(&numbers_);
  if (workers_.front()->phrases) {
    std::vector<phrases::StreamedPhrases*> shares;
    for (const std::unique_ptr<Worker>& worker : workers_) shares.push_back(worker->phrases.get());
    phrases = phrases::StreamedPhrases::Join(shares, numbers_);
  }
  // Cleared last, as both results above are made with these numbers.
  numbers_ = {};
}

}  // namespace glossomat::cli
