// The metrics as the detail window and the command line show them: one
// table, read by every place that names or orders them, as kFigureFields is
// for the fourteen figures.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "glossomat/engine/figure_labels.h"
#include "glossomat/textmetrics/metrics.h"

namespace glossomat::textmetrics {

enum class Metric {
  kLanguage,
  kSentences,
  kSyllables,
  kWordsPerSentence,
  kSyllablesPerWord,
  kLettersPerWord,
  kReadingEase,
  kGradeLevel,
  kReadingMinutes,
  kWater,
  kClassicNausea,
  kAcademicNausea,
  kSpam,
  kEditorChars,
  kEditorCharsWithoutSpaces,
  kParagraphs,
  kAuthorSheets,
  kHapax,
  kHapaxPercent,
};

// How a metric is written: the language's code, a whole count, or a ratio
// with one decimal in text (in full in JSON).
enum class MetricFormat { kLanguage, kCount, kOneDecimal };

struct MetricField {
  Metric metric;
  std::string_view line;     // what the command line's text line starts with
  std::string_view caption;  // the detail window's row (UTF-8)
  std::string_view key;      // the metric's name in machine-readable output
  MetricFormat format;
  std::int64_t TextMetrics::*count = nullptr;  // for kCount
  double TextMetrics::*ratio = nullptr;        // for kOneDecimal
};

// In the order both show them.
inline constexpr std::array<MetricField, 19> kMetricFields = {{
    {Metric::kLanguage, "язык ", "Язык", "Language", MetricFormat::kLanguage},
    {Metric::kSentences, "предложений ", "Предложений", "Sentences", MetricFormat::kCount,
     &TextMetrics::sentences},
    {Metric::kSyllables, "слогов ", "Слогов", "Syllables", MetricFormat::kCount,
     &TextMetrics::syllables},
    {Metric::kWordsPerSentence, "слов в предложении ", "Слов в предложении", "WordsPerSentence",
     MetricFormat::kOneDecimal, nullptr, &TextMetrics::wordsPerSentence},
    {Metric::kSyllablesPerWord, "слогов в слове ", "Слогов в слове", "SyllablesPerWord",
     MetricFormat::kOneDecimal, nullptr, &TextMetrics::syllablesPerWord},
    {Metric::kLettersPerWord, "букв в слове ", "Букв в слове", "LettersPerWord",
     MetricFormat::kOneDecimal, nullptr, &TextMetrics::lettersPerWord},
    {Metric::kReadingEase, "лёгкость чтения ", "Лёгкость чтения", "ReadingEase",
     MetricFormat::kOneDecimal, nullptr, &TextMetrics::readingEase},
    {Metric::kGradeLevel, "школьный класс ", "Школьный класс", "GradeLevel",
     MetricFormat::kOneDecimal, nullptr, &TextMetrics::gradeLevel},
    {Metric::kReadingMinutes, "время чтения, мин ", "Время чтения", "ReadingMinutes",
     MetricFormat::kOneDecimal, nullptr, &TextMetrics::readingMinutes},
    {Metric::kWater, "водность, % ", "Водность, %", "Water", MetricFormat::kOneDecimal, nullptr,
     &TextMetrics::water},
    {Metric::kClassicNausea, "классическая тошнота ", "Классическая тошнота", "ClassicNausea",
     MetricFormat::kOneDecimal, nullptr, &TextMetrics::classicNausea},
    {Metric::kAcademicNausea, "академическая тошнота, % ", "Академическая тошнота, %",
     "AcademicNausea", MetricFormat::kOneDecimal, nullptr, &TextMetrics::academicNausea},
    {Metric::kSpam, "заспамленность, % ", "Заспамленность, %", "Spam", MetricFormat::kOneDecimal,
     nullptr, &TextMetrics::spam},
    {Metric::kEditorChars, "знаков с пробелами ", "Знаков с пробелами", "EditorChars",
     MetricFormat::kCount, &TextMetrics::editorChars},
    {Metric::kEditorCharsWithoutSpaces, "знаков без пробелов ", "Знаков без пробелов",
     "EditorCharsWithoutSpaces", MetricFormat::kCount, &TextMetrics::editorCharsWithoutSpaces},
    {Metric::kParagraphs, "абзацев ", "Абзацев", "Paragraphs", MetricFormat::kCount,
     &TextMetrics::paragraphs},
    {Metric::kAuthorSheets, "авторских листов ", "Авторских листов", "AuthorSheets",
     MetricFormat::kOneDecimal, nullptr, &TextMetrics::authorSheets},
    {Metric::kHapax, "слов, встреченных один раз ", "Слов, встреченных один раз", "Hapax",
     MetricFormat::kCount, &TextMetrics::hapax},
    {Metric::kHapaxPercent, "слов, встреченных один раз, % ", "Слов, встреченных один раз, %",
     "HapaxPercent", MetricFormat::kOneDecimal, nullptr, &TextMetrics::hapaxPercent},
}};

// The row of `metric`: the table is in the enum's order.
constexpr const MetricField& FieldOf(Metric metric) {
  return kMetricFields[static_cast<std::size_t>(metric)];
}

// What the metrics are made of, from a text's fourteen figures (in
// kFigureFields' order), its scan and its list's counts: the one place that
// knows which figures those are.
MetricInputs InputsOf(std::span<const std::int64_t, kFigureLabelCount> figures,
                      const ScanCounts& scan, std::span<const std::int64_t> listCounts);

}  // namespace glossomat::textmetrics
