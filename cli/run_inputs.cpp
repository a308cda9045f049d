#include "run_inputs.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <utility>

#include "corpus_in_blocks.h"
#include "corpus_total.h"
#include "encoding_hint.h"
#include "finish_block.h"
#include "format_writers.h"
#include "glossomat/engine/analyze_text.h"
#include "glossomat/textfile/text_file.h"
#include "input_groups.h"
#include "standard_output.h"
#include "terminal_quoted.h"
#include "write.h"

namespace glossomat::cli {
namespace {

void WriteOut(std::string_view bytes) {
  WriteStandardOutput(bytes);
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
    // Text names each text before its block; tsv in a first column of each
    // row, under one header; json in its own "file" key.
    if (format_ == Format::kText && withHeaders_) {
      if (!first_) out += "\n";
      out += "==> " + TerminalQuoted(block.names.front()) + " <==\n";
    }
    if (format_ == Format::kTsv && withHeaders_) {
      const std::string file = TerminalQuoted(block.names.front());
      WriteTsvRows(block, &file, first_, out);
    } else {
      Write(format_, block, out);
    }
    out.Flush();
    first_ = false;
  }

 private:
  Format format_;
  bool withHeaders_;
  bool first_ = true;
};

// The most code units a named file can decode to, going by its size now;
// nothing for standard input or anything but a regular file.
std::optional<std::int64_t> MostUnitsOfFile(const std::string& name) {
  struct stat info {};
  if (name == "-" || ::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return textfile::MostUnitsOfSize(static_cast<std::uint64_t>(info.st_size));
}

}  // namespace

namespace {

// After this many runs of blocks that a file failed, the rest of the
// inputs are read in order: a corpus of files no run can read (UTF-16, say)
// does not start one for each.
constexpr std::size_t kMostFailedRuns = 8;

// Counts inputs [begin, end) into `total` one by one, in order: short
// texts apart side by side, a group at a time; the others in turn on this
// thread, into the corpus's table (see CorpusTotal). Returns the exit
// status as RunTotal does.
int CountInOrder(const std::vector<std::string>& names, std::size_t begin, std::size_t end,
                 const AnalyzeIntoFunction& analyze, CorpusTotal& total) {
  int status = 0;
  const ChooseTable apart = [](std::optional<std::int64_t>) {
    return CountingTable{nullptr, kMaxTextLength};
  };
  const ChooseTable inTurn = [&total](std::optional<std::int64_t> mostUnits) {
    return total.TableFor(mostUnits);
  };
  const std::vector<std::string> range(names.begin() + static_cast<std::ptrdiff_t>(begin),
                                       names.begin() + static_cast<std::ptrdiff_t>(end));
  // Short inputs are counted a group at a time on the threads, each group
  // into a total of its own that the corpus's then joins; a long one alone,
  // in turn, into the corpus's table.
  const std::vector<InputGroup> groups = GroupInputs(range, CoreCount(), MostUnitsOfFile);
  struct GroupCount {
    Block counted;
    std::vector<std::pair<std::size_t, std::string>> failures;  // input and why
  };
  // Each written by the thread that counts the group, read once it is taken.
  std::vector<GroupCount> groupCounts(groups.size());
  const std::vector<std::string> groupNames(groups.size());
  AnalyzeInputsInOrder(
      groupNames,
      [&](std::size_t g, const std::string&) {
        InputOutcome outcome;
        if (!groups[g].shortInputs) {
          outcome.leftForTaker = true;
          return outcome;
        }
        CorpusTotal counted;
        for (std::size_t i = begin + groups[g].begin; i < begin + groups[g].end; ++i) {
          InputOutcome one = analyze(i, names[i], apart);
          if (one.report) {
            counted.Add(std::move(*one.report));
          } else {
            groupCounts[g].failures.emplace_back(i, std::move(one.failure));
          }
        }
        groupCounts[g].counted = counted.TakeCounted();
        return outcome;
      },
      [&](std::size_t g, InputOutcome&& outcome) {
        if (outcome.leftForTaker) {
          const std::size_t index = begin + groups[g].begin;
          outcome = analyze(index, names[index], inTurn);
          if (!outcome.report) {
            total.Drop();
            ReportFailure(names[index], outcome.failure);
            status = 1;
            return;
          }
          total.Add(std::move(*outcome.report));
          return;
        }
        GroupCount taken = std::exchange(groupCounts[g], {});
        for (const auto& [index, failure] : taken.failures) {
          ReportFailure(names[index], failure);
          status = 1;
        }
        total.AddCounted(std::move(taken.counted));
      },
      // The tables of the groups wait to be joined, a few at a time.
      CoreCount(), 2 * CoreCount());
  return status;
}

// The threads a run of blocks takes: every core, but no more than there
// are descriptors for, as each thread reads a file of its own at a time.
unsigned ThreadsForRuns() {
  const std::size_t descriptors = InputsTheDescriptorsAllow() * kMostDescriptorsPerInput;
  return static_cast<unsigned>(std::min<std::size_t>(CoreCount(), descriptors));
}

}  // namespace

// Regular files go in runs of blocks side by side (CountRunInBlocks),
// anything else in order (CountInOrder). A file that a run cannot read
// ends the run before it and is read in order, which reports it if it is
// wrong; the files before it are counted again in a run of their own.
int RunTotal(const std::vector<std::string>& names, const AnalyzeIntoFunction& analyze,
             const std::function<void(CorpusTotal& total)>& finish, const TotalReading& reading) {
  int status = 0;
  CorpusTotal total;
  // One thread too reads a run of blocks: 1.55 times as fast as counting
  // each long text in turn into the corpus's table, whose index was made
  // again for each text (1 GB, fifty texts), 1.43 times for small files.
  const unsigned threads = reading.inBlocks ? ThreadsForRuns() : 0;
  if (threads == 0) {
    status = CountInOrder(names, 0, names.size(), analyze, total);
    finish(total);
    return status;
  }
  std::vector<std::uint64_t> bytes(names.size());
  std::vector<bool> inOrder(names.size());
  {
    const std::vector<std::optional<std::uint64_t>> sizes = BytesReadInBlocks(names, threads);
    for (std::size_t i = 0; i < names.size(); ++i) {
      inOrder[i] = !sizes[i];
      bytes[i] = sizes[i].value_or(0);
    }
  }
  std::size_t failedRuns = 0;
  std::size_t runEnd = names.size();  // a failed file ends the next run before it
  for (std::size_t i = 0; i < names.size();) {
    if (inOrder[i] || failedRuns >= kMostFailedRuns) {
      std::size_t end = i + 1;
      while (end < names.size() && (inOrder[end] || failedRuns >= kMostFailedRuns)) ++end;
      status = std::max(status, CountInOrder(names, i, end, analyze, total));
      i = end;
      continue;
    }
    if (runEnd <= i) runEnd = names.size();
    std::size_t end = i;
    std::int64_t units = 0;
    while (end < runEnd && !inOrder[end] &&
           units + textfile::MostUnitsOfSize(bytes[end]) <= MostUnitsOfRun()) {
      units += textfile::MostUnitsOfSize(bytes[end]);
      ++end;
    }
    std::optional<std::size_t> failed;
    std::optional<RunCounted> run = CountRunInBlocks(names, bytes, i, end, reading.encoding,
                                                     *reading.stopWords, threads, failed);
    if (run) {
      for (const std::size_t guessed : run->weakGuesses) {
        NoteWeakGuess(names[guessed], run->counted.encodings[guessed - i]);
      }
      total.AddCounted(std::move(run->counted));
      i = end;
      runEnd = names.size();
      continue;
    }
    ++failedRuns;
    if (!failed) {
      // Not known which file: the run's files in order.
      for (std::size_t j = i; j < end; ++j) inOrder[j] = true;
      continue;
    }
    inOrder[*failed] = true;
    runEnd = *failed;
  }
  finish(total);
  return status;
}

int RunInputs(const std::vector<std::string>& names, Format format, const ListOptions& options,
              const AnalyzeIntoFunction& analyze, const TotalReading& reading) {
  if (options.total) {
    return RunTotal(
        names, analyze,
        [&](CorpusTotal& total) {
          // When every input failed there is no total to print, not one of zeros.
          const Block block = total.Finish(options);
          if (block.names.empty() && !names.empty()) return;
          BlockPrinter(format, false).Print(block);
        },
        reading);
  }
  int status = 0;
  BlockPrinter printer(format, names.size() > 1);
  AnalyzeInputsInOrder(
      names,
      [&analyze](std::size_t index, const std::string& name) {
        return analyze(index, name, ChooseTable{});
      },
      [&](std::size_t index, InputOutcome&& outcome) {
        if (!outcome.report) {
          ReportFailure(names[index], outcome.failure);
          status = 1;
          return;
        }
        // Out of memory while the list is ordered or written, this input
        // alone fails (what got out of it stays out).
        try {
          Block block = BlockOf(std::move(*outcome.report));
          outcome.report.reset();  // the block holds all it shows: the table may go
          FinishBlock(block, options);
          printer.Print(block);
        } catch (const std::bad_alloc&) {
          ReportFailure(names[index], "memory exhausted");
          status = 1;
        }
      },
      // A text's table is freed once its block is printed, and printing is
      // quick: two texts a thread keep every thread busy.
      CoreCount(), 2 * CoreCount());
  return status;
}

}  // namespace glossomat::cli
