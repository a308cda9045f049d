#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "glossomat/stop_word_set.h"
#include "glossomat/text_stats.h"
#include "glossomat/word_freq_list.h"

namespace glossomat {

namespace detail {
class AnalysisPass;
}

// The analysis of a text that arrives in parts, such as a file read in
// chunks: the same figures and table as AnalyzeText on the whole text, and
// the line count of InputLineCount, without holding the text. Parts may
// split a word, a CR LF or a surrogate pair anywhere. No progress is reported.
class TextAnalyzer {
 public:
  // `table` is empty and owned by the caller; `stopWords` must outlive the analyzer.
  explicit TextAnalyzer(TWordFreqList& table,
                        const StopWordSet& stopWords = StopWordSet::BuiltIn());
  ~TextAnalyzer();
  TextAnalyzer(const TextAnalyzer&) = delete;
  TextAnalyzer& operator=(const TextAnalyzer&) = delete;

  // Analyses the next part. Throws std::length_error, leaving the analysis
  // as it was, when the text would grow past kMaxTextLength.
  void Feed(std::u16string_view part);
  // Ends the text and returns its figures; call once, after the last Feed.
  TTextStats Finish();

  std::int64_t Length() const;
  std::int32_t Lines() const;

 private:
  std::unique_ptr<detail::AnalysisPass> pass_;
  std::int32_t lineBreaks_ = 0;
  bool endsWithCr_ = false;
  bool endsWithCrLf_ = false;
};

}  // namespace glossomat
