#include "glossomat/figure_labels.h"

#include "number_text.h"

namespace glossomat {

std::array<std::int32_t, kFigureLabelCount> FiguresInLabelOrder(const TTextStats& stats,
                                                                std::int32_t lineCount) {
  return {stats.TotalChars,    stats.Spaces,         stats.CharsWithoutSpaces, lineCount,
          stats.Letters,       stats.RussianLetters, stats.LatinLetters,       stats.Digits,
          stats.Commas,        stats.FullStops,      stats.OtherChars,         stats.Words,
          stats.DistinctWords, stats.StopWordHits};
}

std::array<std::u16string, kFigureLabelCount> FigureLabelTexts(const TTextStats& stats,
                                                               std::int32_t lineCount) {
  const auto figures = FiguresInLabelOrder(stats, lineCount);
  std::array<std::u16string, kFigureLabelCount> texts;
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    texts[i] = kFigurePrefixes[i];
    AppendDecimal(texts[i], figures[i]);
  }
  return texts;
}

std::u16string FrequencyLine(std::u16string_view word, std::int32_t count) {
  std::u16string line(word);
  line += u" - ";
  AppendDecimal(line, count);
  return line;
}

}  // namespace glossomat
