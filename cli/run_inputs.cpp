#include "run_inputs.h"

#include <cstdio>
#include <utility>

#include "corpus_total.h"
#include "finish_block.h"
#include "terminal_quoted.h"
#include "write.h"

namespace glossomat::cli {
namespace {

void WriteOut(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void ReportFailure(const std::string& name, const std::string& failure) {
  std::fprintf(stderr, "glossomat-cli: %s: %s\n", TerminalQuoted(name).c_str(), failure.c_str());
}

// Prints the blocks of several texts one after another.
class BlockPrinter {
 public:
  BlockPrinter(Format format, bool withHeaders) : format_(format), withHeaders_(withHeaders) {}

  void Print(const Block& block) {
    Output out(WriteOut);
    // Only text names each text before its block; json and tsv carry no
    // lines but their own.
    if (format_ == Format::kText && withHeaders_) {
      if (!first_) out += "\n";
      out += "==> " + TerminalQuoted(block.names.front()) + " <==\n";
    }
    Write(format_, block, out);
    out.Flush();
    first_ = false;
    std::fflush(stdout);
  }

 private:
  Format format_;
  bool withHeaders_;
  bool first_ = true;
};

}  // namespace

int RunInputs(const std::vector<std::string>& names, Format format, const ListOptions& options,
              const AnalyzeInputFunction& analyze) {
  int status = 0;
  BlockPrinter printer(format, !options.total && names.size() > 1);
  CorpusTotal total;
  AnalyzeInputsInOrder(
      names, analyze,
      [&](std::size_t index, InputOutcome&& outcome) {
        if (!outcome.report) {
          ReportFailure(names[index], outcome.failure);
          status = 1;
          return;
        }
        if (options.total) {
          total.Add(*outcome.report);
          return;
        }
        Block block = BlockOf(std::move(*outcome.report));
        outcome.report.reset();  // the block holds all it shows: the table may go
        FinishBlock(block, options);
        printer.Print(block);
      },
      // A text's table is freed once its block is printed, and printing is
      // quick: two texts a thread keep every thread busy. Merged into the
      // total, a table lives while a larger list grows, so that the tables
      // held at once are what bounds the peak: one a thread.
      CoreCount(), options.total ? CoreCount() : 2 * CoreCount());
  if (options.total) printer.Print(total.Finish(options));
  return status;
}

}  // namespace glossomat::cli
