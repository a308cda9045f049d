#include "streamed_finds.h"

namespace glossomat::cli {

StreamedFinds::StreamedFinds(int phraseWords, int repeatSpan, const TWordFreqList& table,
                             const StopWordSet& stopWords)
    : stopItems_(table, stopWords) {
  if (phraseWords != 0) phraseCounter_.emplace(phraseWords, table);
  if (repeatSpan != 0) repeatFinder_.emplace(repeatSpan, table);
  chunk_.reserve(kChunkWords);
}

void StreamedFinds::Take(const StreamedWord* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    chunk_.push_back({words[i], stopItems_.Is(words[i].item)});
  }
  if (chunk_.size() >= kChunkWords) Hand();
}

void StreamedFinds::Count(const Chunk& chunk) {
  if (phraseCounter_) phraseCounter_->Take(chunk.data(), chunk.size());
  if (repeatFinder_) repeatFinder_->Take(chunk.data(), chunk.size());
}

void StreamedFinds::Hand() {
  if (!started_) {
    started_ = true;
    chunks_.StopWith(thread_.StopToken());
    thread_.Run([this] {
      base::AsSideOf(chunks_, [this](auto& chunks) {
        while (std::optional<Chunk> chunk = chunks.Pop()) {
          Count(*chunk);
          chunk->clear();
          chunks.GiveBack(std::move(*chunk));
        }
      });
    });
  }
  // A refused chunk means the work failed, which Finish rethrows.
  chunks_.PushFilled([this](Chunk& next) {
    next.swap(chunk_);
    chunk_.reserve(kChunkWords);
  });
}

void StreamedFinds::Finish() {
  if (started_) {
    if (!chunk_.empty()) Hand();
    chunks_.Close();
    thread_.Wait();
  } else {
    Count(chunk_);
  }
  chunk_ = {};
  // The analysis has ended: the table is read on this thread.
  if (phraseCounter_) phrases = phraseCounter_->Finish();
  if (repeatFinder_) repeats = repeatFinder_->Finish();
}

}  // namespace glossomat::cli
