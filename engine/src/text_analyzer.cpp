#include "glossomat/text_analyzer.h"

#include <stdexcept>

#include "analysis_pass.h"
#include "crlf_count.h"
#include "glossomat/analyze_text.h"

namespace glossomat {

TextAnalyzer::TextAnalyzer(TWordFreqList& table, const StopWordSet& stopWords)
    : pass_(std::make_unique<detail::AnalysisPass>(table, stopWords)) {}

TextAnalyzer::~TextAnalyzer() = default;

void TextAnalyzer::Feed(std::u16string_view part) {
  if (part.empty()) return;
  if (static_cast<std::int64_t>(part.size()) > kMaxTextLength - pass_->Figures().length) {
    throw std::length_error("text too long for 32-bit figures");
  }
  // A CR LF may straddle two parts.
  if (endsWithCr_ && part.front() == u'\n') ++lineBreaks_;
  lineBreaks_ += static_cast<std::int32_t>(detail::CountCrLf(part.data(), part.size()));
  endsWithCrLf_ =
      part.back() == u'\n' && (part.size() > 1 ? part[part.size() - 2] == u'\r' : endsWithCr_);
  endsWithCr_ = part.back() == u'\r';

  pass_->Visit(part.data(), part.size());
}

TTextStats TextAnalyzer::Finish() {
  pass_->EndText();
  return pass_->Stats();
}

std::int64_t TextAnalyzer::Length() const {
  return pass_->Figures().length;
}

std::int32_t TextAnalyzer::Lines() const {
  if (pass_->Figures().length == 0) return 0;
  return endsWithCrLf_ ? lineBreaks_ : lineBreaks_ + 1;
}

}  // namespace glossomat
