// The fourteen figure labels, shared by the window and the command-line tool
// so that both show the same texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "glossomat/text_stats.h"

namespace glossomat {

inline constexpr std::size_t kFigureLabelCount = 14;

// What the labels read before any analysis.
inline constexpr std::array<std::u16string_view, kFigureLabelCount> kFigureCaptionsAtStart = {
    u"всего символов ",
    u"всего пробелов ",
    u"символов без пробелов ",
    u"всего строк ",
    u"всего букв ",
    u"всего русских букв ",
    u"всего латинских букв ",
    u"всего цифр ",
    u"всего запятых ",
    u"всего точек ",
    u"остальных символов ",
    u"всего слов с предлогами",
    u"всего разных слов ",
    u"всего предлогов и местоимений ",
};

// The prefixes the figures follow after an analysis; only the words label
// differs from its caption at start, by a closing space.
inline constexpr std::array<std::u16string_view, kFigureLabelCount> kFigurePrefixes = {
    u"всего символов ",
    u"всего пробелов ",
    u"символов без пробелов ",
    u"всего строк ",
    u"всего букв ",
    u"всего русских букв ",
    u"всего латинских букв ",
    u"всего цифр ",
    u"всего запятых ",
    u"всего точек ",
    u"остальных символов ",
    u"всего слов с предлогами ",
    u"всего разных слов ",
    u"всего предлогов и местоимений ",
};

// The figures in label order: the pass's figures with the line count fourth.
std::array<std::int32_t, kFigureLabelCount> FiguresInLabelOrder(const TTextStats& stats,
                                                                std::int32_t lineCount);

// Label texts after an analysis: each prefix followed by its figure in decimal.
std::array<std::u16string, kFigureLabelCount> FigureLabelTexts(const TTextStats& stats,
                                                               std::int32_t lineCount);

// "word - count", the line of one frequency-table entry.
std::u16string FrequencyLine(std::u16string_view word, std::int32_t count);

}  // namespace glossomat
