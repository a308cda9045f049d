/*
 * Turns the raw counts of a text or corpus into its readability, repetition and size figures. The
 * editor counts are filled in first, since they hold without words. The language is chosen next,
 * because it decides both which sentence count is used and which formula constants apply. One pass
 * over the list's counts then serves the hapax and both nausea figures.
 */
#include "glossomat/textmetrics/metrics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace glossomat::textmetrics {
namespace {

// The constants of the formulas, by language.
struct Formulas {
  double easeBase, easePerWord, easePerSyllable;
  double gradePerWord, gradePerSyllable, gradeBase;
  double wordsPerMinute;
};
// Oborneva's adaptation of Flesch's reading ease for Russian, and the grade
// level made the same way.
constexpr Formulas kRussianFormulas = {206.835, 1.3, 60.1, 0.5, 8.4, -15.59, 180};
// Flesch's reading ease and the Flesch-Kincaid grade level.
constexpr Formulas kEnglishFormulas = {206.835, 1.015, 84.6, 0.39, 11.8, -15.59, 238};

constexpr std::size_t kAcademicNauseaWords = 10;
// The publishers' author's sheet: 40,000 characters, spaces included.
constexpr double kAuthorSheetChars = 40'000;

// A zero or negative whole gives 0, so the divisions below need no checks of their own.
double Ratio(std::int64_t part, std::int64_t whole) {
  return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

}  // namespace

double Density(std::int64_t count, std::int64_t words) {
  return 100.0 * Ratio(count, words);
}

TextMetrics ComputeMetrics(const MetricInputs& inputs) {
  TextMetrics metrics;
  metrics.editorChars = inputs.scan.editorChars;
  metrics.editorCharsWithoutSpaces = inputs.scan.editorCharsWithoutSpaces;
  metrics.paragraphs = inputs.scan.paragraphs;
  metrics.authorSheets = static_cast<double>(metrics.editorChars) / kAuthorSheetChars;
  if (inputs.words <= 0) return metrics;
  metrics.language = LanguageOf(inputs.letters, inputs.russianLetters, inputs.latinLetters);
  metrics.sentences = inputs.scan.Sentences(metrics.language);
  metrics.syllables = inputs.scan.syllables;
  // Words without letters leave the language at none: the Russian constants then apply, with 0
  // sentences and so 0 words per sentence.
  const Formulas& formulas =
      metrics.language == Language::kEnglish ? kEnglishFormulas : kRussianFormulas;

  metrics.wordsPerSentence = Ratio(inputs.words, metrics.sentences);
  metrics.syllablesPerWord = Ratio(metrics.syllables, inputs.words);
  metrics.lettersPerWord = Ratio(inputs.letters, inputs.words);
  // With 10 words a sentence and 2 syllables a word, English gives 206.835 - 10.15 - 169.2 =
  // 27.485, and Russian 73.635.
  metrics.readingEase = formulas.easeBase - formulas.easePerWord * metrics.wordsPerSentence -
                        formulas.easePerSyllable * metrics.syllablesPerWord;
  metrics.gradeLevel = formulas.gradePerWord * metrics.wordsPerSentence +
                       formulas.gradePerSyllable * metrics.syllablesPerWord + formulas.gradeBase;
  metrics.readingMinutes = static_cast<double>(inputs.words) / formulas.wordsPerMinute;
  metrics.water = 100.0 * Ratio(inputs.stopWords, inputs.words);

  // The ten largest counts, without ordering the whole list.
  std::array<std::int64_t, kAcademicNauseaWords> largest{};
  std::size_t held = 0;
  for (const std::int64_t count : inputs.listCounts) {
    metrics.hapax += count == 1 ? 1 : 0;
    if (held < largest.size()) {
      largest[held++] = count;
      // std::greater makes this a min-heap: the smallest count held is at the front, the one a
      // larger newcomer replaces.
      std::push_heap(largest.begin(), largest.begin() + static_cast<std::ptrdiff_t>(held),
                     std::greater<>());
    } else if (count > largest.front()) {
      std::pop_heap(largest.begin(), largest.end(), std::greater<>());
      largest.back() = count;
      std::push_heap(largest.begin(), largest.end(), std::greater<>());
    }
  }
  std::int64_t topSum = 0;
  std::int64_t top = 0;
  // Heap order does not put the largest first, so it is searched for; a list shorter than ten
  // fills only the first held places.
  for (std::size_t i = 0; i < held; ++i) {
    topSum += largest[i];
    top = std::max(top, largest[i]);
  }
  metrics.classicNausea = std::sqrt(static_cast<double>(top));
  metrics.academicNausea = 100.0 * Ratio(topSum, inputs.words);
  metrics.hapaxPercent = 100.0 * Ratio(metrics.hapax, inputs.distinctWords);

  const std::int64_t counted = inputs.words - inputs.stopWords;
  // With 100 words, 40 of them stop words, and 45 distinct, 60 are counted and the result is 100 *
  // (1 - 45/60) = 25.
  metrics.spam = counted > 0 ? 100.0 * (1.0 - Ratio(inputs.distinctWords, counted)) : 0.0;
  return metrics;
}

}  // namespace glossomat::textmetrics
