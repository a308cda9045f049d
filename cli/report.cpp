/*
 * Turns the report of one text into a block to print: the shared header fields first, then the
 * word list, either copied entry by entry or handed over as the whole table.
 */
#include "report.h"

namespace glossomat::cli {

namespace {

Block HeaderOf(const Report& report) {
  Block block;
  block.names = {report.name};
  block.encodings = {report.encoding};
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    block.figures[i] = FigureValue(kFigureFields[i], report.stats, report.lines);
  }
  block.scan = report.scan;
  block.phrases = report.phrases;
  block.phraseWords = report.phraseWords;
  block.repeatsByLemma = report.repeatsByLemma;
  return block;
}

}  // namespace

Block BlockOf(const Report& report) {
  Block block = HeaderOf(report);
  block.repeats = report.repeats;
  ForEachReported(report, [&block](std::u16string_view word, std::int32_t count) {
    block.frequency.push_back({std::u16string(word), count});
  });
  return block;
}

Block BlockOf(Report&& report) {
  // Entries listed apart have an order of their own and view the table's words, so they are copied
  // out.
  if (!report.frequency.empty()) return BlockOf(static_cast<const Report&>(report));
  Block block = HeaderOf(report);
  block.repeats = std::move(report.repeats);
  // Taken before the move below, which gives the table's contents away.
  block.tableShown = static_cast<std::size_t>(report.table.Count());
  block.table = std::move(report.table);
  return block;
}

}  // namespace glossomat::cli
