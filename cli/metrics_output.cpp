/*
 * Computes a block's text metrics and renders them. AddMetrics feeds the figures, the scan and the
 * listed counts to ComputeMetrics and stores the result in the block; WriteMetricLines and
 * MetricsJson then walk one shared field table, so text and JSON give the same metrics in the same
 * order. Text rounds ratios to one decimal, while JSON keeps the double unrounded.
 */
#include "metrics_output.h"

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "glossomat/textmetrics/metric_fields.h"

namespace glossomat::cli {
namespace {

// Found at compile time. With no such key the result is kFigureLabelCount, one past the last
// index, which the assertion below turns into a build error instead of a bad read in DensityText.
constexpr std::size_t kWordsFigure = [] {
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    if (kFigureFields[i].key == "Words") return i;
  }
  return kFigureLabelCount;
}();
static_assert(kWordsFigure < kFigureLabelCount);

std::string Fixed(double value, int decimals) {
  std::array<char, 64> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
  std::string text(buffer.data(), static_cast<std::size_t>(length));
  // A small negative value rounds to a signed zero: -0.04 with one decimal gives "-0.0", printed
  // as "0.0". The two texts match the two precisions used here, 1 and 4.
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
  block.metrics =
      textmetrics::ComputeMetrics(textmetrics::InputsOf(block.figures, *block.scan, counts));
}

void WriteMetricLines(const textmetrics::TextMetrics& metrics, Output& out) {
  for (const textmetrics::MetricField& field : textmetrics::kMetricFields) {
    out += field.line;
    switch (field.format) {
      case textmetrics::MetricFormat::kLanguage:
        out += textmetrics::LanguageCode(metrics.language);
        break;
      case textmetrics::MetricFormat::kCount:
        out += std::to_string(metrics.*field.count);
        break;
      case textmetrics::MetricFormat::kOneDecimal:
        out += Fixed(metrics.*field.ratio, 1);
        break;
    }
    out += "\n";
  }
}

std::string MetricsJson(const textmetrics::TextMetrics& metrics) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const textmetrics::MetricField& field : textmetrics::kMetricFields) {
    // Indexing inserts a null under the key and yields a reference to it, which the switch then
    // fills.
    nlohmann::ordered_json& value = object[std::string(field.key)];
    switch (field.format) {
      case textmetrics::MetricFormat::kLanguage:
        value = std::string(textmetrics::LanguageCode(metrics.language));
        break;
      case textmetrics::MetricFormat::kCount:
        value = metrics.*field.count;
        break;
      case textmetrics::MetricFormat::kOneDecimal:
        value = metrics.*field.ratio;
        break;
    }
  }
  return object.dump();
}

std::string DensityText(std::int64_t count, const Block& block) {
  return Fixed(textmetrics::Density(count, block.figures[kWordsFigure]), 4);
}

}  // namespace glossomat::cli
