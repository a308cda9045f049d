#include "glossomat/engine/text_analyzer.h"

#include <stdexcept>
#include <thread>

#include "analysis_pass.h"
#include "batch_workers.h"
#include "crlf_count.h"
#include "glossomat/engine/analyze_text.h"
#include "glossomat/engine/char_classes.h"
#include "glossomat/engine/line_count.h"

namespace glossomat {
namespace {

// Large enough that a batch costs its worker far more than handing it over,
// small enough that the batches in flight stay a few megabytes.
constexpr std::size_t kBatchUnits = std::size_t{1} << 17;

}  // namespace

TextAnalyzer::TextAnalyzer(TWordFreqList& table, const StopWordSet& stopWords, unsigned threads)
    : table_(table),
      stopWords_(stopWords),
      // The words of earlier texts have no offsets in this one, which the
      // threads' tables are put in order by: such a table counts on one.
      threads_(!table.Empty() ? 1
               : threads != 0 ? threads
                              : std::thread::hardware_concurrency()),
      // Asked for threads, the caller gets a batch per part it feeds.
      batchUnits_(threads != 0 ? 1 : kBatchUnits) {
  if (threads_ <= 1) pass_ = std::make_unique<detail::AnalysisPass>(table, stopWords);
}

TextAnalyzer::~TextAnalyzer() = default;

void TextAnalyzer::StreamWordsTo(WordStream& stream) {
  if (!pass_) {
    threads_ = 1;
    pass_ = std::make_unique<detail::AnalysisPass>(table_, stopWords_);
  }
  pass_->StreamWordsTo(&stream);
}

void TextAnalyzer::Feed(std::u16string_view part) {
  if (part.empty()) return;
  if (static_cast<std::int64_t>(part.size()) > kMaxTextLength - length_) {
    throw std::length_error("text too long for 32-bit figures");
  }
  // A CR LF may straddle two parts.
  if (endsWithCr_ && part.front() == u'\n') ++lineBreaks_;
  lineBreaks_ += static_cast<std::int32_t>(detail::CountCrLf(part.data(), part.size()));
  endsWithCrLf_ =
      part.back() == u'\n' && (part.size() > 1 ? part[part.size() - 2] == u'\r' : endsWithCr_);
  endsWithCr_ = part.back() == u'\r';
  length_ += static_cast<std::int64_t>(part.size());

  if (pass_) {
    pass_->Visit(part.data(), part.size());
    return;
  }
  batch_.append(part);
  if (batch_.size() >= batchUnits_) SendBatch();
}

void TextAnalyzer::SendBatch() {
  // The batch ends before its last non-letter, so that no word is split; a
  // batch that is all one word waits for more.
  std::size_t end = batch_.size();
  while (end > 0 && IsLetter(batch_[end - 1])) --end;
  if (end == 0) return;
  --end;
  if (end == 0) return;
  if (!workers_) workers_ = std::make_unique<detail::BatchWorkers>(table_, stopWords_, threads_);
  std::u16string next = workers_->FreeBuffer();
  next.assign(batch_, end);
  batch_.resize(end);
  workers_->Add(std::move(batch_), batchOffset_);
  batchOffset_ += static_cast<std::int64_t>(end);
  batch_ = std::move(next);
}

TTextStats TextAnalyzer::Finish() {
  // Counted on this thread, the table's index is freed before its entries
  // are listed, so that the two are never held at once: a reader orders the
  // list, which frees the index anyway, and a corpus's next text builds it
  // again.
  if (pass_) {
    pass_->EndText();
    pass_->EndTable(true);
    return pass_->Stats();
  }
  if (!workers_) {
    // A short text: not worth a thread.
    detail::AnalysisPass pass(table_, stopWords_);
    pass.Visit(batch_.data(), batch_.size());
    pass.EndText();
    pass.EndTable(true);
    return pass.Stats();
  }
  if (!batch_.empty()) workers_->Add(std::move(batch_), batchOffset_);
  const detail::PassFigures figures = workers_->Finish();
  return figures.Stats(table_.Count());
}

std::int64_t TextAnalyzer::Length() const {
  return length_;
}

std::int32_t TextAnalyzer::Lines() const {
  return LinesOf(length_ == 0, lineBreaks_, endsWithCrLf_);
}

}  // namespace glossomat
