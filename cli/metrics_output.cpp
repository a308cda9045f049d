#include "metrics_output.h"

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

namespace glossomat::cli {
namespace {

// Where the figures the metrics are made of stand among the block's figures.
constexpr std::size_t FigureIndex(std::string_view key) {
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    if (kFigureFields[i].key == key) return i;
  }
  return kFigureLabelCount;
}
constexpr std::size_t kLettersFigure = FigureIndex("Letters");
constexpr std::size_t kRussianLettersFigure = FigureIndex("RussianLetters");
constexpr std::size_t kLatinLettersFigure = FigureIndex("LatinLetters");
constexpr std::size_t kWordsFigure = FigureIndex("Words");
constexpr std::size_t kStopWordsFigure = FigureIndex("StopWordHits");
static_assert(kStopWordsFigure < kFigureLabelCount && kWordsFigure < kFigureLabelCount);

std::string Fixed(double value, int decimals) {
  std::array<char, 64> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
  std::string text(buffer.data(), static_cast<std::size_t>(length));
  if (text == "-0.0" || text == "-0.0000") text.erase(0, 1);
  return text;
}

}  // namespace

void AddMetrics(Block& block) {
  if (!block.scan) return;
  // Every entry listed: FinishBlock asks before it cuts the list to --top.
  std::vector<std::int64_t> counts;
  ForEachListed(block,
                [&counts](std::u16string_view, std::int64_t count) { counts.push_back(count); });
  textmetrics::MetricInputs inputs;
  inputs.letters = block.figures[kLettersFigure];
  inputs.russianLetters = block.figures[kRussianLettersFigure];
  inputs.latinLetters = block.figures[kLatinLettersFigure];
  inputs.words = block.figures[kWordsFigure];
  inputs.stopWords = block.figures[kStopWordsFigure];
  inputs.distinctWords = block.figures[kDistinctWordsFigure];
  inputs.scan = *block.scan;
  inputs.listCounts = counts;
  block.metrics = textmetrics::ComputeMetrics(inputs);
}

void WriteMetricLines(const textmetrics::TextMetrics& metrics, Output& out) {
  const auto line = [&out](std::string_view caption, const std::string& value) {
    out += caption;
    out += value;
    out += "\n";
  };
  line("язык ", std::string(textmetrics::LanguageCode(metrics.language)));
  line("предложений ", std::to_string(metrics.sentences));
  line("слогов ", std::to_string(metrics.syllables));
  line("слов в предложении ", Fixed(metrics.wordsPerSentence, 1));
  line("слогов в слове ", Fixed(metrics.syllablesPerWord, 1));
  line("букв в слове ", Fixed(metrics.lettersPerWord, 1));
  line("лёгкость чтения ", Fixed(metrics.readingEase, 1));
  line("школьный класс ", Fixed(metrics.gradeLevel, 1));
  line("время чтения, мин ", Fixed(metrics.readingMinutes, 1));
  line("водность, % ", Fixed(metrics.water, 1));
  line("классическая тошнота ", Fixed(metrics.classicNausea, 1));
  line("академическая тошнота, % ", Fixed(metrics.academicNausea, 1));
  line("заспамленность, % ", Fixed(metrics.spam, 1));
  line("знаков с пробелами ", std::to_string(metrics.editorChars));
  line("знаков без пробелов ", std::to_string(metrics.editorCharsWithoutSpaces));
  line("абзацев ", std::to_string(metrics.paragraphs));
  line("авторских листов ", Fixed(metrics.authorSheets, 1));
  line("слов, встреченных один раз ", std::to_string(metrics.hapax));
  line("слов, встреченных один раз, % ", Fixed(metrics.hapaxPercent, 1));
}

std::string MetricsJson(const textmetrics::TextMetrics& metrics) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["Language"] = std::string(textmetrics::LanguageCode(metrics.language));
  object["Sentences"] = metrics.sentences;
  object["Syllables"] = metrics.syllables;
  object["WordsPerSentence"] = metrics.wordsPerSentence;
  object["SyllablesPerWord"] = metrics.syllablesPerWord;
  object["LettersPerWord"] = metrics.lettersPerWord;
  object["ReadingEase"] = metrics.readingEase;
  object["GradeLevel"] = metrics.gradeLevel;
  object["ReadingMinutes"] = metrics.readingMinutes;
  object["Water"] = metrics.water;
  object["ClassicNausea"] = metrics.classicNausea;
  object["AcademicNausea"] = metrics.academicNausea;
  object["Spam"] = metrics.spam;
  object["EditorChars"] = metrics.editorChars;
  object["EditorCharsWithoutSpaces"] = metrics.editorCharsWithoutSpaces;
  object["Paragraphs"] = metrics.paragraphs;
  object["AuthorSheets"] = metrics.authorSheets;
  object["Hapax"] = metrics.hapax;
  object["HapaxPercent"] = metrics.hapaxPercent;
  return object.dump();
}

std::string DensityText(std::int64_t count, const Block& block) {
  return Fixed(textmetrics::Density(count, block.figures[kWordsFigure]), 4);
}

}  // namespace glossomat::cli
