/*
 * Picks the figures the metrics need out of a flat array and joins them with the scan and the
 * list's counts. Positions are looked up by key at compile time, so reordering the figure table
 * needs no change here, while a renamed key stops the build.
 */
#include "glossomat/textmetrics/metric_fields.h"

namespace glossomat::textmetrics {
namespace {

// Keeps each entry at the index equal to its metric's enum value.
static_assert([] {
  for (std::size_t i = 0; i < kMetricFields.size(); ++i) {
    if (static_cast<std::size_t>(kMetricFields[i].metric) != i) return false;
  }
  return true;
}());

constexpr std::size_t FigureIndex(std::string_view key) {
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    if (kFigureFields[i].key == key) return i;
  }
  // The count itself means not found, which the assertion below rejects.
  return kFigureLabelCount;
}
constexpr std::size_t kLetters = FigureIndex("Letters");
constexpr std::size_t kRussianLetters = FigureIndex("RussianLetters");
constexpr std::size_t kLatinLetters = FigureIndex("LatinLetters");
constexpr std::size_t kWords = FigureIndex("Words");
constexpr std::size_t kStopWords = FigureIndex("StopWordHits");
constexpr std::size_t kDistinctWords = FigureIndex("DistinctWords");
static_assert(kLetters < kFigureLabelCount && kRussianLetters < kFigureLabelCount &&
              kLatinLetters < kFigureLabelCount && kWords < kFigureLabelCount &&
              kStopWords < kFigureLabelCount && kDistinctWords < kFigureLabelCount);

}  // namespace

MetricInputs InputsOf(std::span<const std::int64_t, kFigureLabelCount> figures,
                      const ScanCounts& scan, std::span<const std::int64_t> listCounts) {
  MetricInputs inputs;
  inputs.letters = figures[kLetters];
  inputs.russianLetters = figures[kRussianLetters];
  inputs.latinLetters = figures[kLatinLetters];
  inputs.words = figures[kWords];
  inputs.stopWords = figures[kStopWords];
  inputs.distinctWords = figures[kDistinctWords];
  inputs.scan = scan;
  // Only the view is stored, so the caller's counts must outlive the returned inputs.
  inputs.listCounts = listCounts;
  return inputs;
}

}  // namespace glossomat::textmetrics
