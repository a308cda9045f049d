/*
 * Sends a block to the writer of its format, and gathers the same bytes into a string for callers
 * that want it whole. WriteListLines serves the text and TSV writers alike, which differ there
 * only in the separator they pass.
 */
#include "write.h"

#include "format_writers.h"
#include "inputs_in_order.h"
#include "lines_on_threads.h"

namespace glossomat::cli {

void Write(Format format, const Block& block, Output& out) {
  switch (format) {
    case Format::kText:
      WriteText(block, out);
      return;
    case Format::kJson:
      WriteJson(block, out);
      return;
    case Format::kTsv:
      WriteTsv(block, out);
      return;
  }
}

std::string Formatted(Format format, const Block& block) {
  std::string whole;
  {
    // `out` ends before `whole` is returned, so bytes handed over as late as its destructor are
    // still in the result.
    Output out([&whole](std::string_view bytes) { whole += bytes; });
    Write(format, block, out);
  }
  return whole;
}

std::string Formatted(Format format, const Report& report) {
  return Formatted(format, BlockOf(report));
}

void WriteListLines(const Block& block, std::string_view separator, Output& out) {
  // A table's long list, read in place by index, is formatted a stretch a
  // thread.
  if (block.table && !block.phrases && !block.merged && !block.lemmaListed &&
      block.tableShown >= kLeastLinesOnThreads) {
    const TWordFreqList& table = *block.table;
    // The callback runs on several threads: it only reads the table and writes to its own `to`.
    WriteLinesOnThreads(
        block.tableShown, CoreCount(),
        [&](std::size_t begin, std::size_t end, Output& to) {
          for (std::size_t i = begin; i < end; ++i) {
            const TWordFreqList::Entry entry = table.At(i);
            to.AppendListLine(entry.word, separator, std::int64_t{entry.count});
          }
        },
        out);
    return;
  }
  ForEachListed(block, [&](std::u16string_view word, std::int64_t count) {
    out.AppendListLine(word, separator, count);
  });
}

}  // namespace glossomat::cli
