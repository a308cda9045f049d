/*
 * Writes a corpus total as a partial table, and merges such tables into one total that is either
 * printed or written as a partial table again. A merge takes its tables in the order named: the
 * head of a table is compared with the shape of the first and its figures are added up, while its
 * words go into one shared list. Standard output gets nothing until the last table has been read,
 * so a table that fails leaves it empty. Failures travel as exceptions up to the merge's entry
 * point, which turns them into exit statuses.
 */
#include "run_partial.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

#include "corpus_total.h"
#include "finish_block.h"
#include "glossomat/wordforms/word_stemmer.h"
#include "standard_output.h"
#include "terminal_quoted.h"
#include "write.h"

namespace glossomat::cli {
namespace {

void WriteOut(std::string_view bytes) {
  WriteStandardOutput(bytes);
}

// Tables that cannot be merged: the message names both.
class ShapeMismatch : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tables read so far, merged: their names, figures and counts summed,
// their words in one list in order of first appearance across the tables.
class PartialMerge {
 public:
  void Read(const std::string& name, std::uint32_t index) {
    ReadPartial(
        name, [&](const PartialHead& head) { AddHead(name, head); },
        [&](std::span<const std::u16string_view> words, std::span<const std::int64_t> counts) {
          return list_->AddFrom(words, counts, index);
        });
  }

  // Valid only once a table has been read, as the first head sets the shape.
  const PartialShape& Shape() const { return *shape_; }
  // The sentence counts, if every table gave them.
  const std::optional<textmetrics::ScanCounts>& Scan() const { return scan_; }
  const std::string& WithoutScan() const { return withoutScan_; }

  // The merged total as counted, its list not yet ordered.
  Block TakeCounted() {
    // Moves the names, encodings and figures out, but leaves shape_ and scan_ alone: RunMerge
    // still reads both after this call.
    Block block = std::exchange(block_, {});
    block.isTotal = true;
    // Counted before the next line hands the list over and puts a new one in its place.
    block.tableShown = list_->Count();
    block.merged = std::exchange(list_, std::make_shared<MergedWordList>());
    return block;
  }

 private:
  // Compares the shape before adding anything of the table. The first table sets the shape, so it
  // passes its own comparison.
  void AddHead(const std::string& name, const PartialHead& head) {
    const bool first = !shape_;
    if (first) {
      shape_ = head.shape;
      shapeFrom_ = name;
    }
    const auto mismatch = [&](const char* what, const std::string& ours,
                              const std::string& theirs) {
      throw ShapeMismatch(TerminalQuoted(shapeFrom_) + " and " + TerminalQuoted(name) +
                          " were made with different " + what + " (" + ours + "; " + theirs +
                          "): they cannot be merged");
    };
    if (head.shape.stem != shape_->stem) {
      mismatch("grouping", GroupingText(*shape_), GroupingText(head.shape));
    }
    // The digest is needed beside the count: two lists of 100 words each can still hold different
    // words.
    if (head.shape.stopWordCount != shape_->stopWordCount ||
        head.shape.stopWordDigest != shape_->stopWordDigest) {
      mismatch("stop words", StopWordsText(*shape_), StopWordsText(head.shape));
    }
    for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
      // The builtin stores the wrapped sum even when it overflows, so 2^63 - 1 plus 1 leaves a
      // negative figure in block_. That is never shown, because the throw ends the whole merge.
      if (__builtin_add_overflow(block_.figures[i], head.figures[i], &block_.figures[i])) {
        throw PartialTableError(TerminalQuoted(name) + ": the figure " +
                                std::string(kFigureFields[i].key) +
                                " passes 2^63 - 1 with this table");
      }
    }
    block_.names.insert(block_.names.end(), head.names.begin(), head.names.end());
    block_.encodings.insert(block_.encodings.end(), head.encodings.begin(), head.encodings.end());
    // Keeps the first such name only, for the message RunMerge prints.
    if (!head.scan && withoutScan_.empty()) withoutScan_ = name;
    if (first) {
      scan_ = head.scan;
    } else if (!head.scan) {
      // Once emptied, scan_ stays empty, because later counts are added only to a sum that exists.
      // With counts 5, none and 7 the result is none, not 7 or 12.
      scan_.reset();
    } else if (scan_) {
      *scan_ += *head.scan;
    }
  }

  Block block_;
  std::shared_ptr<MergedWordList> list_ = std::make_shared<MergedWordList>();
  std::optional<PartialShape> shape_;
  std::string shapeFrom_;  // the first table, which the others must match
  std::optional<textmetrics::ScanCounts> scan_;
  std::string withoutScan_;  // the first table without sentence counts
};

}  // namespace

int RunPartial(const std::vector<std::string>& names, const PartialShape& shape, bool scan,
               const AnalyzeIntoFunction& analyze, const TotalReading& reading) {
  return RunTotal(
      names, analyze,
      [&](CorpusTotal& total) {
        const Block block = total.TakeCounted();
        std::optional<textmetrics::ScanCounts> counts;
        // An empty optional stands for counts not asked for, so a total without any is written as
        // default counts when they were.
        if (scan) counts = block.scan.value_or(textmetrics::ScanCounts{});
        WritePartial(block, shape, counts, WriteOut);
      },
      reading);
}

int RunMerge(const std::vector<std::string>& names, Format format, ListOptions options,
             bool writePartial) {
  PartialMerge merge;
  try {
    for (std::size_t i = 0; i < names.size(); ++i) {
      merge.Read(names[i], static_cast<std::uint32_t>(i));
    }
  } catch (const PartialTableError& error) {
    std::fprintf(stderr, "glossomat-cli: %s\n", error.what());
    return 1;
  } catch (const ShapeMismatch& error) {
    std::fprintf(stderr, "glossomat-cli: --merge: %s\n", error.what());
    return 2;
  }
  // Comes before the --metrics test: a partial table may lack sentence counts, and the gap is
  // passed on as it is.
  if (writePartial) {
    WritePartial(merge.TakeCounted(), merge.Shape(), merge.Scan(), WriteOut);
    return 0;
  }
  if (options.metrics && !merge.Scan()) {
    std::fprintf(stderr,
                 "glossomat-cli: --metrics: %s holds no sentence counts (scan lines): "
                 "make it again with --partial --metrics\n",
                 TerminalQuoted(merge.WithoutScan()).c_str());
    return 2;
  }
  options.stem = merge.Shape().stem;
  if (options.stem) {
    try {
      // Built only to see whether it throws, so that a stemmer that cannot be made is reported
      // before anything is printed.
      WordStemmer stemmers;
    } catch (const std::runtime_error& error) {
      std::fprintf(stderr, "glossomat-cli: --stem: %s\n", error.what());
      return 2;
    }
  }
  Block block = merge.TakeCounted();
  // The merged block carries no sentence counts of its own, as AddHead keeps them apart.
  if (options.metrics) block.scan = merge.Scan();
  FinishBlock(block, options);
  Output out(WriteOut);
  Write(format, block, out);
  out.Flush();
  return 0;
}

}  // namespace glossomat::cli
