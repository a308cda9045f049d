#include "format_writers.h"
#include "metrics_output.h"
#include "repeats_output.h"

namespace glossomat::cli {

void WriteTsv(const Block& block, Output& out) {
  // One table a file: with --repeats, the groups take the list's place.
  if (block.repeats) {
    WriteRepeatRows(*block.repeats, out);
    return;
  }
  const std::string_view entry = block.phrases ? "phrase" : "word";
  out += entry;
  if (!block.metrics) {
    out += "\tcount\n";
    WriteListLines(block, "\t", out);
    return;
  }
  out += "\tcount\tdensity\n";
  // A phrase's density counts each of its words (100 * count * n / words).
  const std::int64_t wordsAnEntry = block.phrases ? block.phraseWords : 1;
  ForEachListed(block, [&](std::u16string_view word, std::int64_t count) {
    out.AppendUtf8(word);
    out += "\t";
    out.AppendDecimal(count);
    out += "\t";
    out += DensityText(count * wordsAnEntry, block);
    out += "\n";
  });
}

}  // namespace glossomat::cli
