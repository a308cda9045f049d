/*
 * Lays a block out as lines: figures, optional metrics and repeats, an empty line, then the list
 * through WriteListLines.
 */
#include "format_writers.h"
#include "glossomat/engine/frequency_line.h"
#include "metrics_output.h"
#include "repeats_output.h"
#include "utf8_of.h"

namespace glossomat::cli {

void WriteText(const Block& block, Output& out) {
  // Prefix and figure are paired by index alone, so both arrays must keep one order.
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    out += Utf8Of(kFigureFields[i].prefix);
    out += std::to_string(block.figures[i]);
    out += "\n";
  }
  if (block.metrics) WriteMetricLines(*block.metrics, out);
  if (block.repeats) WriteRepeatLines(*block.repeats, out);
  out += "\n";
  // The window's «word - count» separator.
  static const std::string kSeparator = Utf8Of(kCountSeparator);
  WriteListLines(block, kSeparator, out);
}

}  // namespace glossomat::cli
