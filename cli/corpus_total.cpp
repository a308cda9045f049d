#include "corpus_total.h"

#include <memory>
#include <utility>

#include "finish_block.h"
#include "glossomat/engine/analyze_text.h"

namespace glossomat::cli {

namespace {

// Texts shorter than this are counted apart, several side by side: their
// tables are small, and a corpus of many short files keeps every core busy.
constexpr std::int64_t kMostUnitsApart = std::int64_t{1} << 21;
// Where the code units stand among a block's figures.
constexpr std::size_t kTotalCharsFigure = 0;
static_assert(kFigureFields[kTotalCharsFigure].key == "TotalChars");

}  // namespace

bool CorpusTotal::CountedApart(std::optional<std::int64_t> mostUnits) {
  return mostUnits && *mostUnits < kMostUnitsApart;
}

CountingTable CorpusTotal::TableFor(std::optional<std::int64_t> mostUnits) {
  mark_.reset();
  const std::int64_t textMost = mostUnits.value_or(kMaxTextLength);
  if (textMost > kMaxTextLength - tableUnits_) SetTableAside();
  // Marking passes over every word in the table, which a text no longer
  // than them would not repay.
  if (table_.Empty() || textMost >= table_.Count()) {
    mark_ = table_.BeginText();
    return {&table_, kMaxTextLength - tableUnits_};
  }
  return {nullptr, kMaxTextLength};
}

void CorpusTotal::Add(Report&& report) {
  block_.names.push_back(report.name);
  block_.encodings.push_back(report.encoding);
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    block_.figures[i] += FigureValue(kFigureFields[i], report.stats, report.lines);
  }
  if (report.scan) {
    if (!block_.scan) block_.scan.emplace();
    *block_.scan += *report.scan;
  }
  if (report.phrases) {
    // A phrase never spans two texts: each text's phrases are its own.
    block_.phraseWords = report.phraseWords;
    if (!block_.phrases) {
      block_.phrases = std::move(report.phrases);
    } else {
      block_.phrases->AddAll(*report.phrases);
    }
  }
  const std::int64_t units = report.stats.TotalChars;
  if (!mark_) {  // counted apart
    if (units > kMaxTextLength - tableUnits_) SetTableAside();
    if (table_.Empty()) {
      table_ = std::move(report.table);
    } else {
      table_.AddEntries(report.table);
    }
  }
  tableUnits_ += units;
  mark_.reset();
}

void CorpusTotal::AddCounted(Block&& counted) {
  block_.names.insert(block_.names.end(), counted.names.begin(), counted.names.end());
  block_.encodings.insert(block_.encodings.end(), counted.encodings.begin(),
                          counted.encodings.end());
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) block_.figures[i] += counted.figures[i];
  if (counted.scan) {
    if (!block_.scan) block_.scan.emplace();
    *block_.scan += *counted.scan;
  }
  if (counted.phrases) {
    block_.phraseWords = counted.phraseWords;
    if (!block_.phrases) {
      block_.phrases = std::move(counted.phrases);
    } else {
      block_.phrases->AddAll(*counted.phrases);
    }
  }
  const std::int64_t units = counted.figures[kTotalCharsFigure];
  if (units > kMaxTextLength - tableUnits_) SetTableAside();
  if (counted.merged) {
    // More text than a table holds: its words go to the merged list.
    SetTableAside();
    counted.merged->ForEach(
        counted.merged->Count(),
        [this](std::u16string_view word, std::int64_t count) { setAside_.Add(word, count); });
  } else if (counted.table) {
    if (table_.Empty()) {
      table_ = std::move(*counted.table);
    } else {
      table_.AddEntries(*counted.table);
    }
    tableUnits_ += units;
  }
  mark_.reset();
}

void CorpusTotal::Drop() {
  if (mark_) table_.TakeBackText(*mark_);
  mark_.reset();
}

void CorpusTotal::SetTableAside() {
  for (std::size_t i = 0; i < static_cast<std::size_t>(table_.Count()); ++i) {
    const TWordFreqList::Entry entry = table_.At(i);
    setAside_.Add(entry.word, entry.count);
  }
  table_ = {};
  tableUnits_ = 0;
}

Block CorpusTotal::TakeCounted() {
  Block total = std::exchange(block_, {});
  total.isTotal = true;
  if (setAside_.Count() == 0) {
    // The usual corpus: its words in one table, listed from it.
    total.tableShown = static_cast<std::size_t>(table_.Count());
    total.table = std::exchange(table_, {});
  } else {
    SetTableAside();
    total.tableShown = setAside_.Count();
    total.merged = std::make_shared<MergedWordList>(std::exchange(setAside_, {}));
  }
  return total;
}

Block CorpusTotal::Finish(const ListOptions& options) {
  Block total = TakeCounted();
  FinishBlock(total, options);
  return total;
}

}  // namespace glossomat::cli
