#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/engine/text_stats.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/engine/word_stream.h"

namespace glossomat {

namespace detail {
class AnalysisPass;
class BatchWorkers;
}  // namespace detail

// The analysis of a text that arrives in parts, such as a file read in
// chunks: the same figures and table as AnalyzeText on the whole text, and
// the line count of InputLineCount, without holding the text. Parts may
// split a word, a CR LF or a surrogate pair anywhere. No progress is reported.
//
// The text may be gathered into batches, cut at word boundaries, that worker
// threads analyse side by side (`threads` of them; 0 leaves the choice to the
// engine: one per processor core once the text is long). The results are the
// same; the table is complete once Finish has returned.
class TextAnalyzer {
 public:
  // `table` is owned by the caller. It is empty, or holds the words of
  // texts analysed before (a corpus's, see TWordFreqList::BeginText): then
  // the text is analysed on the calling thread. `stopWords` must outlive
  // the analyzer.
  explicit TextAnalyzer(TWordFreqList& table, const StopWordSet& stopWords = StopWordSet::BuiltIn(),
                        unsigned threads = 0);
  ~TextAnalyzer();
  TextAnalyzer(const TextAnalyzer&) = delete;
  TextAnalyzer& operator=(const TextAnalyzer&) = delete;

  // Hands each word on to `stream` in text order as it is counted, on the
  // thread that feeds (word_stream.h); the text is then analysed on that
  // thread. Call before the first Feed; the stream must outlive the
  // analyzer's Finish.
  void StreamWordsTo(WordStream& stream);

  // Analyses the next part. Throws std::length_error, leaving the analysis
  // as it was, when the text would grow past kMaxTextLength.
  void Feed(std::u16string_view part);
  // Ends the text and returns its figures; call once, after the last Feed.
  TTextStats Finish();

  std::int64_t Length() const;
  std::int32_t Lines() const;

 private:
  // Hands the gathered text up to its last word boundary to the workers.
  void SendBatch();

  TWordFreqList& table_;
  const StopWordSet& stopWords_;
  std::size_t threads_;
  std::size_t batchUnits_;                         // gathered before a batch is sent
  std::unique_ptr<detail::AnalysisPass> pass_;     // the analysis on this thread, if one thread
  std::unique_ptr<detail::BatchWorkers> workers_;  // started with the first batch
  std::u16string batch_;                           // gathered text not yet sent
  std::int64_t length_ = 0;
  std::int64_t batchOffset_ = 0;  // text offset of batch_'s first unit
  std::int32_t lineBreaks_ = 0;
  bool endsWithCr_ = false;
  bool endsWithCrLf_ = false;
};

}  // namespace glossomat
