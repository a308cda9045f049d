// The metrics of a block in each output format.
#pragma once

#include <cstdint>
#include <string>

#include "glossomat/textmetrics/metrics.h"
#include "output.h"
#include "report.h"

namespace glossomat::cli {

// Fills block.metrics from its figures, its scan and its list, when it has a
// scan; the list as it will be printed, before any cut to the top entries.
void AddMetrics(Block& block);

// The lines that follow the figures in text output, one decimal each.
void WriteMetricLines(const textmetrics::TextMetrics& metrics, Output& out);
// The "metrics" object of the JSON output, without its key.
std::string MetricsJson(const textmetrics::TextMetrics& metrics);
// A word's density, per cent of the block's words, with four decimals.
std::string DensityText(std::int64_t count, const Block& block);

}  // namespace glossomat::cli
