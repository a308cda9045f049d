// The fourteen figures as the window's labels and the command-line tool show
// them: one table, read by every place that names or orders the figures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "glossomat/engine/text_stats.h"

namespace glossomat {

struct FigureField {
  std::u16string_view captionAtStart;  // what the label reads before any analysis
  std::u16string_view prefix;          // what the figure follows after an analysis
  std::string_view key;                // the figure's name in machine-readable output
  // The figure in the pass's record; null for the line count, which the pass
  // does not count.
  std::int32_t TTextStats::*field;
};

inline constexpr std::size_t kFigureLabelCount = 14;

// In label order. Only the words label's prefix differs from its caption at
// start, by a closing space.
inline constexpr std::array<FigureField, kFigureLabelCount> kFigureFields = {{
    {u"всего символов ", u"всего символов ", "TotalChars", &TTextStats::TotalChars},
    {u"всего пробелов ", u"всего пробелов ", "Spaces", &TTextStats::Spaces},
    {u"символов без пробелов ", u"символов без пробелов ", "CharsWithoutSpaces",
     &TTextStats::CharsWithoutSpaces},
    {u"всего строк ", u"всего строк ", "Lines", nullptr},
    {u"всего букв ", u"всего букв ", "Letters", &TTextStats::Letters},
    {u"всего русских букв ", u"всего русских букв ", "RussianLetters", &TTextStats::RussianLetters},
    {u"всего латинских букв ", u"всего латинских букв ", "LatinLetters", &TTextStats::LatinLetters},
    {u"всего цифр ", u"всего цифр ", "Digits", &TTextStats::Digits},
    {u"всего запятых ", u"всего запятых ", "Commas", &TTextStats::Commas},
    {u"всего точек ", u"всего точек ", "FullStops", &TTextStats::FullStops},
    {u"остальных символов ", u"остальных символов ", "OtherChars", &TTextStats::OtherChars},
    {u"всего слов с предлогами", u"всего слов с предлогами ", "Words", &TTextStats::Words},
    {u"всего разных слов ", u"всего разных слов ", "DistinctWords", &TTextStats::DistinctWords},
    {u"всего предлогов и местоимений ", u"всего предлогов и местоимений ", "StopWordHits",
     &TTextStats::StopWordHits},
}};

// One figure of an analysis: the pass's field, or the line count.
constexpr std::int32_t FigureValue(const FigureField& figure, const TTextStats& stats,
                                   std::int32_t lineCount) {
  return figure.field != nullptr ? stats.*figure.field : lineCount;
}

// Label texts after an analysis: each prefix followed by its figure in decimal.
std::array<std::u16string, kFigureLabelCount> FigureLabelTexts(const TTextStats& stats,
                                                               std::int32_t lineCount);

}  // namespace glossomat
