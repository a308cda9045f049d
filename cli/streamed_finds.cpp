#include "streamed_finds.h"

namespace glossomat::cli {

StreamedFinds::StreamedFinds(int phraseWords, int repeatSpan) {
  if (phraseWords != 0) phraseCounter_.emplace(phraseWords);
  if (repeatSpan != 0) repeatFinder_.emplace(repeatSpan);
  chunk_.reserve(kChunkWords);
}

void StreamedFinds::Take(const StreamedWord* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    chunk_.push_back(numbers_.Number(words[i]));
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
  if (phraseCounter_) phrases = phraseCounter_->Finish(numbers_);
  if (repeatFinder_) repeats = repeatFinder_->Finish(numbers_);
  numbers_ = {};
}

}  // namespace glossomat::cli
