#pragma once

#include <cstdint>
#include <span>

#include "glossomat/textmetrics/language.h"
#include "glossomat/textmetrics/sentence_scan.h"

namespace glossomat::textmetrics {

// What the metrics are made of: a text's (or a corpus's) figures, its scan,
// and the counts of its frequency list as shown.
struct MetricInputs {
  std::int64_t letters = 0;
  std::int64_t russianLetters = 0;
  std::int64_t latinLetters = 0;
  std::int64_t words = 0;
  std::int64_t stopWords = 0;
  std::int64_t distinctWords = 0;
  ScanCounts scan;
  std::span<const std::int64_t> listCounts;  // every count of the list, in any order
};

struct TextMetrics {
  Language language = Language::kNone;
  std::int64_t sentences = 0;
  std::int64_t syllables = 0;
  double wordsPerSentence = 0;
  double syllablesPerWord = 0;
  double lettersPerWord = 0;
  double readingEase = 0;     // Oborneva's for Russian, Flesch's for English
  double gradeLevel = 0;      // school grade
  double readingMinutes = 0;  // 180 words a minute in Russian, 238 in English
  double water = 0;           // per cent of the words that are stop words
  double classicNausea = 0;   // square root of the largest count
  double academicNausea = 0;  // per cent of the words the ten largest counts make
  double spam = 0;            // per cent of counted words that repeat one before
  // What a word processor shows, counted even in a text without words.
  std::int64_t editorChars = 0;  // «знаков с пробелами»: units but CR and LF
  std::int64_t editorCharsWithoutSpaces = 0;  // «знаков без пробелов»: not White_Space
  std::int64_t paragraphs = 0;                // runs of lines that are not blank
  double authorSheets = 0;  // «авторских листов»: editorChars / 40,000
  std::int64_t hapax = 0;   // listed words that occur once
  double hapaxPercent = 0;  // per cent of the distinct words

  friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

// A text without words gives every metric 0 and no language, but for the
// word processor's character and paragraph counts.
TextMetrics ComputeMetrics(const MetricInputs& inputs);

// Per cent of the words that one word's occurrences make; 0 without words.
double Density(std::int64_t count, std::int64_t words);

}  // namespace glossomat::textmetrics
