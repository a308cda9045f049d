#pragma once

#include <cstdint>
#include <string_view>

namespace glossomat::textmetrics {

// The language whose formulas and abbreviations a text is read with.
enum class Language { kNone, kRussian, kEnglish };

// Russian when the text has a letter and no fewer Russian letters than
// Latin ones; English when it has a letter otherwise; none without letters.
Language LanguageOf(std::int64_t letters, std::int64_t russianLetters, std::int64_t latinLetters);

// "ru", "en", or "" for none.
std::string_view LanguageCode(Language language);

}  // namespace glossomat::textmetrics
