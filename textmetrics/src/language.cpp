/*
 * Picks a text's language by comparing its Russian and Latin letter counts, and gives the code for
 * it.
 */
#include "glossomat/textmetrics/language.h"

namespace glossomat::textmetrics {

Language LanguageOf(std::int64_t letters, std::int64_t russianLetters, std::int64_t latinLetters) {
  if (letters <= 0) return Language::kNone;
  // A tie counts as Russian, even 0 to 0 when all letters are of other scripts.
  return russianLetters >= latinLetters ? Language::kRussian : Language::kEnglish;
}

std::string_view LanguageCode(Language language) {
  switch (language) {
    case Language::kRussian:
      return "ru";
    case Language::kEnglish:
      return "en";
    case Language::kNone:
      break;
  }
  return "";
}

}  // namespace glossomat::textmetrics
