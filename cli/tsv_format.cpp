#include "format_writers.h"
#include "metrics_output.h"
#include "repeats_output.h"

namespace glossomat::cli {

void WriteTsv(const Block& block, Output& out) {
  WriteTsvRows(block, nullptr, true, out);
}

void WriteTsvRows(const Block& block, const std::string* file, bool header, Output& out) {
  // One table a file: with --repeats, the groups take the list's place.
  if (block.repeats) {
    WriteRepeatRows(*block.repeats, file, header, out);
    return;
  }
  if (header) {
    if (file != nullptr) out += "file\t";
    out += block.phrases ? "phrase" : "word";
    out += block.metrics ? "\tcount\tdensity\n" : "\tcount\n";
  }
  if (!block.metrics && file == nullptr) {
    WriteListLines(block, "\t", out);
    return;
  }
  // A phrase's density counts each of its words (100 * count * n / words).
  const std::int64_t wordsAnEntry = block.phrases ? block.phraseWords : 1;
  ForEachListed(block, [&](std::u16string_view word, std::int64_t count) {
    if (file != nullptr) {
      out += *file;
      out += "\t";
    }
    if (!block.metrics) {
      out.AppendListLine(word, "\t", count);
      return;
    }
    out.AppendUtf8(word);
    out += "\t";
    out.AppendDecimal(count);
    out += "\t";
    out += DensityText(count * wordsAnEntry, block);
    out += "\n";
  });
}

}  // namespace glossomat::cli
