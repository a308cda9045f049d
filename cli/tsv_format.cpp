#include "format_writers.h"
#include "metrics_output.h"

namespace glossomat::cli {

void WriteTsv(const Block& block, Output& out) {
  if (!block.metrics) {
    out += "word\tcount\n";
    WriteListLines(block, "\t", out);
    return;
  }
  out += "word\tcount\tdensity\n";
  ForEachListed(block, [&](std::u16string_view word, std::int64_t count) {
    out.AppendUtf8(word);
    out += "\t";
    out.AppendDecimal(count);
    out += "\t";
    out += DensityText(count, block);
    out += "\n";
  });
}

}  // namespace glossomat::cli
