// Everything the «Подробный анализ» window shows of one analysed text, made
// off the GUI thread: the figures, the metrics, the words with their counts
// and where each occurs, and the words of each sentence.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "glossomat/text_stats.h"
#include "glossomat/textmetrics/metrics.h"

struct DetailWord {
  QString word;  // folded, as the frequency list shows it
  std::int32_t count = 0;
  std::vector<std::int32_t> positions;  // where each occurrence starts in the text
};

struct DetailAnalysis {
  QString text;  // the analysed text, CR LF line breaks
  glossomat::TTextStats stats;
  glossomat::textmetrics::TextMetrics metrics;
  std::vector<DetailWord> words;              // the frequency list's order
  std::vector<std::int32_t> sentenceLengths;  // words of each sentence, in order
};

// Builds it; `progress` is called with 0 .. 100 as the work advances, on the
// calling thread.
DetailAnalysis BuildDetailAnalysis(const QString& text, const std::function<void(int)>& progress);

// One occurrence as the context list shows it: up to `width` characters on
// each side, line breaks and tabs shown as spaces.
struct ContextLine {
  QString left, word, right;
};
ContextLine ContextOf(const QString& text, std::int32_t position, std::int32_t length, int width);
