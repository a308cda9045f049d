#include "glossomat/analyze_text.h"

#include <algorithm>
#include <stdexcept>

#include "analysis_pass.h"
#include "glossomat/progress_percent.h"

namespace glossomat {

TTextStats AnalyzeText(std::u16string_view text, TWordFreqList& table, ProgressHook progress,
                       const StopWordSet& stopWords) {
  if (static_cast<std::int64_t>(text.size()) > kMaxTextLength) {
    throw std::length_error("text too long for 32-bit figures");
  }
  // The pass runs over the text framed as " " + text + " a": steps 0 and 1 look
  // at the leading space, steps 2 .. L + 1 at the text, step L + 2 at the closing
  // space, and the final "a" only makes the step count N = L + 3. The framing
  // is never built: only the text's own code units are read.
  //
  // Within one percentage the hook's calls do not depend on the text, so each
  // stretch of steps with the same percentage makes its calls first and then
  // visits its code units in one tight loop.
  const std::int64_t length = static_cast<std::int64_t>(text.size());
  const std::int64_t stepCount = length + 3;
  const std::int64_t firstTextStep = 2;
  const std::int64_t endTextStep = length + 2;
  const PercentChangePoints firstStep = FindPercentChangePoints(stepCount);

  detail::AnalysisPass pass(table, stopWords);
  std::int64_t step = 0;
  for (int percent = 0; percent <= 100; ++percent) {
    const std::int64_t end = firstStep[static_cast<std::size_t>(percent) + 1];
    if (step >= end) continue;
    for (std::int64_t call = step; call < end; ++call) progress(percent);
    const std::int64_t textBegin = std::clamp(step, firstTextStep, endTextStep) - firstTextStep;
    const std::int64_t textEnd = std::clamp(end, firstTextStep, endTextStep) - firstTextStep;
    pass.Visit(text, static_cast<std::size_t>(textBegin), static_cast<std::size_t>(textEnd));
    step = end;
  }
  pass.EndPart(text);
  pass.EndText();
  return pass.Stats();
}

}  // namespace glossomat
