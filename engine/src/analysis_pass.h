// The per-code-unit work of an analysis, shared by AnalyzeText (one whole
// text, with progress, perhaps in parts on several threads) and TextAnalyzer
// (a text fed in parts).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/engine/text_stats.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/engine/word_stream.h"
#include "unit_scan.h"
#include "word_gap_state.h"
#include "word_hash.h"

namespace glossomat::detail {

// What one pass counts; passes over parts of a text add up.
struct PassFigures {
  UnitCounts units;
  std::int64_t length = 0;
  std::int32_t words = 0;
  std::int32_t stopWordHits = 0;

  PassFigures& operator+=(const PassFigures& other);
  // The figures of the text, whose table holds `distinctWords` entries.
  TTextStats Stats(std::int32_t distinctWords) const;
};

// The running state of one pass over a text that may arrive in parts: Visit
// the code units in order, then call EndText. The units are classified and
// folded a run at a time into a buffer of their own, where the words are
// read off the letter mask; a word left open at the end of a run stays at
// the buffer's front until a later run ends it. A word that outgrows a few
// runs moves to the table's store, where the table keeps it if it is new:
// so the buffer stays small, and the longest word is held once, not twice.
class AnalysisPass {
 public:
  // `expectedLength`, the text's length if known, sizes the table ahead.
  AnalysisPass(TWordFreqList& table, const StopWordSet& stopWords, std::int64_t expectedLength = 0);

  // Visits the next `count` code units of the text.
  void Visit(const char16_t* units, std::size_t count) {
    while (count > 0) {
      const std::size_t run = count < kScanUnits ? count : kScanUnits;
      VisitRun(units, run);
      units += run;
      count -= run;
    }
  }

  // The closing space ends a word that reaches the end of what was visited.
  void EndText();

  // Passes over the text up to `offset` without visiting it, for a pass that
  // analyses a later part of a text; call only between words.
  void SkipTo(std::int64_t offset) { position_ = offset; }

  // Hands each word on to `stream` as it is counted (null: to none); call
  // before the first Visit.
  void StreamWordsTo(WordStream* stream) { stream_ = stream; }

  PassFigures Figures() const;
  // Ends the table's counting (see TWordFreqList::EndPass): call after
  // EndText, before the table's entries or the figures are read.
  void EndTable(bool setIndexAside) { table_.EndPass(setIndexAside); }
  TTextStats Stats() const { return Figures().Stats(table_.Count()); }

 private:
  void VisitRun(const char16_t* units, std::size_t count);
  // Counts a word in the table; a stop word in its item, which has no entry.
  // `word` lies in folded_; `index` is the table's, taken anew when the
  // word is added.
  [[gnu::always_inline]] inline void TakeWord(TWordFreqList::SlotIndex& index, const char16_t* word,
                                              std::size_t length);
  [[gnu::always_inline]] inline void TakeKey(TWordFreqList::SlotIndex& index, const WordKey& key);
  // Counts the words between the edges of a table too large for the
  // caches: the keys first, each word's slot fetched ahead.
  void TakeWordsFetchingAhead(TWordFreqList::SlotIndex& index, const char16_t* buffer,
                              const std::uint32_t* edge, const std::uint32_t* end);
  // Adds a word the table does not hold yet: rare, so out of the loop.
  [[gnu::noinline]] TWordFreqList::Item& AddWord(const WordKey& key);
  // Appends `count` units to the open word gathered in the table's store.
  void GatherLongWord(const char16_t* units, std::size_t count);
  // Counts the word gathered in the table's store, ended by `count` more units.
  // Returns its item.
  [[gnu::noinline]] std::uint32_t TakeLongWord(const char16_t* units, std::size_t count);
  // Counts one word, returning its item: for the odd word a stream needs
  // apart from a run's loop.
  std::uint32_t CountWord(const char16_t* word, std::size_t length);
  // VisitRun's counting of the run's words (`wordEdges` edges in `buffer`).
  void CountRun(const char16_t* buffer, const std::uint32_t* edges, std::size_t wordEdges);
  // VisitRun's counting of the run's words when they are streamed: each
  // word's item and the gap before it are noted and handed on.
  // A word as it is streamed, marked as a stop word or not and as the
  // first of its kind or not, which the pass notes by its number.
  StreamedWord Streamed(std::uint32_t number, std::uint32_t length, std::int64_t offset,
                        const char16_t* word, WordGap gap);
  void StreamRun(const char16_t* buffer, const std::uint32_t* edges, std::size_t edgeCount,
                 std::size_t wordEdges, std::size_t runEnd);

  TWordFreqList& table_;
  const StopWordSet& stopWords_;
  std::size_t longestStopWord_;
  PassFigures figures_;           // all but the stop words, which their items count
  std::int64_t stopWordsBefore_;  // what the table's stop-word items held at the start
  std::int64_t position_ = 0;     // text offset of the next code unit
  std::vector<char16_t> folded_;  // the open word's first `pending_` units, then the run
  std::size_t pending_ = 0;
  // The open word's units gathered in the table's store, before those in
  // folded_, and the text offset of its first; gathered is 0 for a short word.
  std::size_t gathered_ = 0;
  std::int64_t gatheredStart_ = 0;
  bool inWord_ = false;
  std::array<std::uint64_t, kScanUnits / 64> letters_{};
  // Where the words of a run start and end in the buffer: every unit of the
  // run may be one, and the open word's start comes first; the last byte
  // of the letter mask may write eight more.
  std::array<std::uint32_t, kScanUnits + 1 + 8> edges_{};
  // The run's words' keys, made before any is looked up, so that each
  // word's slot can be fetched while earlier words are counted. Left
  // unset: each run writes the keys it reads, and a pass over a small
  // table never touches these 32 KB.
  std::array<WordKey, kScanUnits / 2 + 1> keys_;

  // Streaming, if asked: the words of a run, and the gap since the last
  // word, carried across runs.
  WordStream* stream_ = nullptr;
  std::vector<StreamedWord> streamed_;
  WordGapState gapState_;
  std::vector<std::uint8_t> stopOf_;  // by number: 0 not yet streamed, 1 a stop word, 2 not
  WordGap openWordGap_ = WordGap::kParagraph;
};

}  // namespace glossomat::detail
