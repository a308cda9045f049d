#include "glossomat/detail/detail_analysis.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cstdint>
#include <stop_token>
#include <string_view>
#include <thread>

#include "glossomat/base/cpu_features.h"
#include "glossomat/base/task_group.h"
#include "glossomat/engine/engine.h"
#include "glossomat/textmetrics/metric_fields.h"
#include "glossomat/textmetrics/sentence_scan.h"

namespace {

// The sentence scan is fed this much at a time, and looks for a stop between.
constexpr std::size_t kScanSliceUnits = std::size_t{1} << 20;

std::u16string_view ViewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

QString DetailAnalysis::WordText(std::size_t i) const {
  const std::u16string_view word = Word(i);
  return QString(reinterpret_cast<const QChar*>(word.data()), static_cast<qsizetype>(word.size()));
}

std::vector<std::int32_t> DetailAnalysis::Occurrences(std::size_t i) const {
  return FindOccurrences(ViewOf(text), Word(i));
}

DetailAnalysis BuildDetailAnalysis(const QString& text, const std::function<void(int)>& progress,
                                   const std::function<bool()>& stopped) {
  const auto stopIfAsked = [&stopped] {
    if (stopped && stopped()) throw DetailWorkStopped{};
  };
  DetailAnalysis detail;
  detail.text = text;
  const std::u16string_view view = ViewOf(text);
  // The sentences are scanned on a thread of their own while the words are
  // counted and ordered: neither reads what the other writes. On two cores
  // the counting keeps to one thread, as splitting it would cost the table
  // merge of a large vocabulary and the scan's core besides.
  glossomat::textmetrics::SentenceScan scan(true);
  glossomat::textmetrics::ScanCounts scanCounts;
  // Last: a failure or a stop below leaves it to stop and join its tasks
  // before what they work on goes.
  glossomat::base::TaskGroup beside;
  beside.Run([&](const std::stop_token& stop) {
    // In slices, so that a stop is seen soon.
    for (std::size_t at = 0; at < view.size(); at += kScanSliceUnits) {
      if (stop.stop_requested()) return;
      scan.Feed(view.substr(at, kScanSliceUnits));
    }
    scanCounts = scan.Finish();
  });
  // The words in order, for the concordance, on a thread of their own too.
  beside.Run(
      [&] { detail.words = std::make_shared<const glossomat::concordance::TextWords>(view); });
  const unsigned countingThreads = std::thread::hardware_concurrency() <= 2 ? 1 : 0;
  // A stop ends the count through its progress, which the engine calls on
  // this thread: its own threads are stopped and joined as it unwinds.
  detail.stats = glossomat::AnalyzeText(
      view, detail.list,
      [&](int percent) {
        stopIfAsked();
        progress(percent * 9 / 10);
      },
      glossomat::StopWordSet::BuiltIn(), countingThreads);
  stopIfAsked();
  detail.list.OrderByCount([](int) {});
  std::vector<std::int64_t> counts(detail.WordCount());
  for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = detail.Count(i);
  beside.Wait();  // rethrows the first failure of the two
  stopIfAsked();
  progress(90);

  // The figures as the command line holds them; the line count is none of
  // the metrics' inputs.
  std::array<std::int64_t, glossomat::kFigureLabelCount> figures{};
  for (std::size_t i = 0; i < figures.size(); ++i) {
    figures[i] = glossomat::FigureValue(glossomat::kFigureFields[i], detail.stats, 0);
  }
  detail.metrics = glossomat::textmetrics::ComputeMetrics(
      glossomat::textmetrics::InputsOf(figures, scanCounts, counts));
  detail.sentenceLengths = scan.SentenceLengths(detail.metrics.language);

  progress(100);
  return detail;
}

std::vector<std::int32_t> FindOccurrences(std::u16string_view text, std::u16string_view folded) {
  std::vector<std::int32_t> found;
  if (folded.empty() || folded.size() > text.size()) return found;
  const char16_t* const units = text.data();
  const std::size_t size = text.size();
  const std::size_t length = folded.size();
  // Only the word's first letter and its capital fold to its first letter:
  // those are looked for, and where one starts a word the rest is compared.
  const char16_t first = folded[0];
  const char16_t capital = glossomat::CapitalRuEn(first);
  const auto tryAt = [&](std::size_t at) {
    if (at + length > size || (at > 0 && glossomat::IsLetter(units[at - 1]))) return;
    for (std::size_t i = 1; i < length; ++i) {
      // A unit that folds to one of the word's letters is itself a letter.
      if (glossomat::FoldRuEn(units[at + i]) != folded[i]) return;
    }
    if (at + length == size || !glossomat::IsLetter(units[at + length])) {
      found.push_back(static_cast<std::int32_t>(at));
    }
  };
  std::size_t at = 0;
#if defined(__SSE2__)
  // Sixteen units at a time with the 128-bit kernels (the base's kernel
  // row), one at a time with the scalar one.
  static const bool kWide = glossomat::ActiveKernelPaths().row.sse2;
  const std::size_t wideEnd = kWide ? size : 0;
  const __m128i small8 = _mm_set1_epi16(static_cast<short>(first));
  const __m128i capital8 = _mm_set1_epi16(static_cast<short>(capital));
  for (; at + 16 <= wideEnd; at += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at + 8));
    const __m128i lowHits =
        _mm_or_si128(_mm_cmpeq_epi16(low, small8), _mm_cmpeq_epi16(low, capital8));
    const __m128i highHits =
        _mm_or_si128(_mm_cmpeq_epi16(high, small8), _mm_cmpeq_epi16(high, capital8));
    // One bit per unit, in order.
    for (auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lowHits, highHits)));
         hits != 0; hits &= hits - 1) {
      tryAt(at + static_cast<std::size_t>(std::countr_zero(hits)));
    }
  }
#endif
  for (; at < size; ++at) {
    if (units[at] == first || units[at] == capital) tryAt(at);
  }
  return found;
}

ContextLine ContextOf(const QString& text, std::int32_t position, std::int32_t length, int width) {
  const auto flat = [](QString part) {
    for (QChar& c : part) {
      if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
    }
    return part;
  };
  const qsizetype leftStart = std::max<qsizetype>(0, position - width);
  const qsizetype rightEnd = std::min<qsizetype>(text.size(), position + length + width);
  return {flat(text.mid(leftStart, position - leftStart)), text.mid(position, length),
          flat(text.mid(position + length, rightEnd - position - length))};
}
