// Everything the «Подробный анализ» window shows of one analysed text, made
// off the GUI thread: the figures, the metrics, the words with their counts,
// and the words of each sentence. Where a word occurs is found when it is
// asked for, for that word alone.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "glossomat/concordance/text_words.h"
#include "glossomat/engine/text_stats.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/textmetrics/metrics.h"

struct DetailLemmas;

struct DetailAnalysis {
  QString text;  // the analysed text, CR LF line breaks
  glossomat::TTextStats stats;
  glossomat::textmetrics::TextMetrics metrics;
  // The frequency list, ordered by count: the analysis' own table, read in
  // place, so that a list of a million words costs no string of its own per
  // word until a row of it is shown.
  glossomat::TWordFreqList list;
  std::vector<std::int32_t> sentenceLengths;  // words of each sentence, in order
  // Every word of the text in order, with its folded form: the concordance
  // and the collocates read it.
  std::shared_ptr<const glossomat::concordance::TextWords> words;
  std::shared_ptr<const DetailLemmas> lemmas;  // the list by lemma (detail_lemmas.h)

  std::size_t WordCount() const { return static_cast<std::size_t>(list.Count()); }
  // Word `i` of the list, folded as the list shows it, and its count.
  std::u16string_view Word(std::size_t i) const { return list.At(i).word; }
  std::int32_t Count(std::size_t i) const { return list.At(i).count; }
  QString WordText(std::size_t i) const;
  // Where each occurrence of word `i` starts in the text, in order.
  std::vector<std::int32_t> Occurrences(std::size_t i) const;
};

// What BuildDetailAnalysis and BuildDetailPhrases throw when `stopped`
// says so: the work ends at its next step, its threads joined.
struct DetailWorkStopped {};

// Builds it; `progress` is called with 0 .. 100 as the work advances, on the
// calling thread, and `stopped` (when given) as often, to end the work
// early by DetailWorkStopped.
DetailAnalysis BuildDetailAnalysis(const QString& text, const std::function<void(int)>& progress,
                                   const std::function<bool()>& stopped = nullptr);

// Where each word of `text` that folds to `folded` starts, the text's words
// cut and folded as the analysis cuts and folds them.
std::vector<std::int32_t> FindOccurrences(std::u16string_view text, std::u16string_view folded);

// One occurrence as the context list shows it: up to `width` characters on
// each side, line breaks and tabs shown as spaces.
struct ContextLine {
  QString left, word, right;
};
ContextLine ContextOf(const QString& text, std::int32_t position, std::int32_t length, int width);
