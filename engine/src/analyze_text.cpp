#include "glossomat/engine/analyze_text.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "analysis_pass.h"
#include "glossomat/base/task_group.h"
#include "glossomat/engine/char_classes.h"
#include "glossomat/engine/progress_percent.h"
#include "part_tables_join.h"

namespace glossomat {
namespace {

// Below this length, unless the caller asks for threads, a text is analysed
// on the calling thread: starting threads would cost more than they save.
constexpr std::size_t kShortestParallelText = std::size_t{1} << 18;
// A worker reports its progress after each stretch of this many code units.
constexpr std::size_t kProgressUnits = std::size_t{1} << 16;

// The pass runs over the text framed as " " + text + " a": steps 0 and 1 look
// at the leading space, steps 2 .. L + 1 at the text, step L + 2 at the closing
// space, and the final "a" only makes the step count N = L + 3. The framing
// is never built. For each percentage that some step shows, this is how many
// code units of the text lie before its first step.
struct PercentStretch {
  int percent;
  std::size_t unitsBefore;
};
std::vector<PercentStretch> PercentStretches(std::size_t length) {
  constexpr std::int64_t kFirstTextStep = 2;
  const auto steps = static_cast<std::int64_t>(length) + 3;
  const PercentChangePoints firstStep = FindPercentChangePoints(steps);
  std::vector<PercentStretch> stretches;
  for (std::size_t percent = 0; percent <= 100; ++percent) {
    if (firstStep[percent] == firstStep[percent + 1]) continue;  // no step shows it
    const std::int64_t before = std::clamp<std::int64_t>(firstStep[percent] - kFirstTextStep, 0,
                                                         static_cast<std::int64_t>(length));
    stretches.push_back({static_cast<int>(percent), static_cast<std::size_t>(before)});
  }
  return stretches;
}

TTextStats AnalyzeOnThisThread(std::u16string_view text, TWordFreqList& table,
                               ProgressHook progress, const StopWordSet& stopWords) {
  detail::AnalysisPass pass(table, stopWords, static_cast<std::int64_t>(text.size()));
  std::size_t visited = 0;
  for (const PercentStretch& stretch : PercentStretches(text.size())) {
    pass.Visit(text.data() + visited, stretch.unitsBefore - visited);
    visited = stretch.unitsBefore;
    progress(stretch.percent);
  }
  pass.Visit(text.data() + visited, text.size() - visited);
  pass.EndText();
  pass.EndTable(false);
  return pass.Stats();
}

// Cuts the text into `count` parts of about equal length, each cut moved on
// to the next word boundary so that no word is split; some parts may be empty.
std::vector<std::u16string_view> CutAtWordBoundaries(std::u16string_view text, std::size_t count) {
  std::vector<std::u16string_view> parts;
  std::size_t begin = 0;
  for (std::size_t part = 1; part <= count; ++part) {
    std::size_t end = std::max(begin, text.size() / count * part);
    if (part == count) end = text.size();
    while (end < text.size() && end > 0 && IsLetter(text[end]) && IsLetter(text[end - 1])) ++end;
    parts.push_back(text.substr(begin, end - begin));
    begin = end;
  }
  return parts;
}

// The parts of a text analysed on worker threads, one each, while the
// calling thread reports the progress as the parts advance.
class PartsOnThreads {
 public:
  PartsOnThreads(std::u16string_view text, std::size_t threads, const StopWordSet& stopWords)
      : parts_(CutAtWordBoundaries(text, threads)), partTables_(threads), figures_(threads) {
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      TWordFreqList& partTable = partTables_[part];
      const auto partOffset = static_cast<std::int64_t>(parts_[part].data() - text.data());
      workers_.Run([this, part, partOffset, &partTable, &stopWords](std::stop_token stop) {
        Analyse(part, partOffset, partTable, stopWords, stop);
      });
    }
  }

  // Waits until `units` code units are analysed, or every worker has ended.
  void WaitFor(std::size_t units) {
    std::unique_lock lock(mutex_);
    advanced_.wait(lock, [&] { return done_ >= units || ended_ == parts_.size(); });
  }

  // Waits for every worker, then joins the parts' tables into `table` on
  // as many threads.
  detail::PassFigures Finish(TWordFreqList& table) {
    workers_.Wait();  // rethrows the first failure
    detail::PassFigures figures;
    for (const detail::PassFigures& part : figures_) figures += part;
    std::vector<TWordFreqList*> tables;
    for (TWordFreqList& partTable : partTables_) tables.push_back(&partTable);
    detail::PartTablesJoin::Join(table, tables, partTables_.size());
    return figures;
  }

 private:
  void Analyse(std::size_t part, std::int64_t partOffset, TWordFreqList& table,
               const StopWordSet& stopWords, const std::stop_token& stop) {
    // Ended even by a failure, which the group keeps, so that WaitFor ends.
    struct Ended {
      PartsOnThreads* parts;
      ~Ended() { parts->Advance(0, true); }
    } ended{this};
    const std::u16string_view text = parts_[part];
    detail::AnalysisPass pass(table, stopWords, static_cast<std::int64_t>(text.size()));
    pass.SkipTo(partOffset);
    for (std::size_t begin = 0; begin < text.size() && !stop.stop_requested();
         begin += kProgressUnits) {
      const std::size_t length = std::min(kProgressUnits, text.size() - begin);
      pass.Visit(text.data() + begin, length);
      Advance(length, false);
    }
    pass.EndText();
    pass.EndTable(false);
    figures_[part] = pass.Figures();
  }

  void Advance(std::size_t units, bool ended) {
    {
      std::lock_guard lock(mutex_);
      done_ += units;
      ended_ += ended ? 1 : 0;
    }
    advanced_.notify_one();
  }

  std::vector<std::u16string_view> parts_;
  std::vector<TWordFreqList> partTables_;
  std::vector<detail::PassFigures> figures_;
  std::mutex mutex_;
  std::condition_variable advanced_;
  std::size_t done_ = 0;
  std::size_t ended_ = 0;
  base::TaskGroup workers_;  // last: stopped and joined first if the caller throws
};

TTextStats AnalyzeOnThreads(std::u16string_view text, TWordFreqList& table, ProgressHook progress,
                            const StopWordSet& stopWords, std::size_t threads) {
  PartsOnThreads parts(text, threads, stopWords);
  for (const PercentStretch& stretch : PercentStretches(text.size())) {
    parts.WaitFor(stretch.unitsBefore);
    progress(stretch.percent);
  }
  const detail::PassFigures figures = parts.Finish(table);
  return figures.Stats(table.Count());
}

}  // namespace

TTextStats AnalyzeText(std::u16string_view text, TWordFreqList& table, ProgressHook progress,
                       const StopWordSet& stopWords, unsigned threads) {
  if (static_cast<std::int64_t>(text.size()) > kMaxTextLength) {
    throw std::length_error("text too long for 32-bit figures");
  }
  // Asked for threads, the caller gets them; left to choose, only a long text does.
  const bool chosenHere = threads == 0;
  const std::size_t useThreads = chosenHere ? std::thread::hardware_concurrency() : threads;
  if (useThreads <= 1 || (chosenHere && text.size() < kShortestParallelText)) {
    return AnalyzeOnThisThread(text, table, progress, stopWords);
  }
  return AnalyzeOnThreads(text, table, progress, stopWords, useThreads);
}

}  // namespace glossomat
