#include "corpus_total.h"

#include <memory>
#include <utility>

#include "finish_block.h"

namespace glossomat::cli {

void CorpusTotal::Add(const Report& report) {
  block_.names.push_back(report.name);
  block_.encodings.push_back(report.encoding);
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    block_.figures[i] += FigureValue(kFigureFields[i], report.stats, report.lines);
  }
  words_.Add(report);
  if (report.scan) {
    if (!block_.scan) block_.scan.emplace();
    *block_.scan += *report.scan;
  }
}

Block CorpusTotal::Finish(const ListOptions& options) {
  Block total = std::exchange(block_, {});
  total.isTotal = true;
  total.tableShown = words_.Count();
  total.merged = std::make_shared<MergedWordList>(std::move(words_));
  words_ = {};
  FinishBlock(total, options);
  return total;
}

}  // namespace glossomat::cli
