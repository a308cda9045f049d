#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/engine/text_stats.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/engine/word_stream.h"

namespace glossomat {

// Where a block's text goes as it is decoded.
class BlockSink {
 public:
  virtual ~BlockSink() = default;
  // The block's next units, in order.
  virtual void Feed(std::u16string_view units) = 0;
  // Forgets what was fed, to feed the block again (read in another
  // encoding, say).
  virtual void Restart() = 0;
  // Ends one text and begins the next within the block, as several short
  // files of a corpus are fed in one block: no word and no CR LF spans
  // the seam, and each text's lines are counted apart. Only in a block
  // that starts a text (TextBlocks::StartsText).
  virtual void EndText() = 0;
};

// A text in consecutive blocks that can be read independently, each cut
// between words (a non-letter on one side of every cut) and not inside a
// CR LF; or several texts one after another, such as the files of a corpus,
// each starting a block of its own (or fed within one, see EndText).
class TextBlocks {
 public:
  virtual ~TextBlocks() = default;
  virtual std::size_t Count() const = 0;
  // Whether block `block` starts a text of its own: no word and no CR LF
  // spans the cut before it, and the lines of each text are counted apart.
  virtual bool StartsText(std::size_t block) const { return block == 0; }
  // The text offset block `block` starts at, or any larger one: the
  // offsets only order first appearances, so a block's must lie past every
  // offset of the blocks before it (an upper bound of their length will
  // do), and all below 2^32.
  virtual std::int64_t FirstOffset(std::size_t block) const = 0;
  // Feeds block `block` to `sink`; false when it cannot be read, which
  // ends the analysis. Called from several threads at once, each block once;
  // the blocks of the first round (one a thread) are all read, even once
  // one failed, so that a block may wait for one read beside it.
  virtual bool Read(std::size_t block, BlockSink& sink) = 0;
};

struct BlocksAnalysis {
  TTextStats stats;
  std::int32_t lines = 0;  // the texts' lines summed
  std::int64_t length = 0;
};

// Analyses `blocks` on `threads` threads (the calling one among them) into
// the empty `table`: the same figures, table and line count as TextAnalyzer
// fed the blocks in order. The words are shared out by hash, each share
// counted block after block by one thread at a time (a thread whose own
// share waits for its next block counts another's), so no word is counted
// twice; a ring of a few blocks a thread keeps the text in flight small.
// The shares' tables are joined by moving their pages, not copying them.
// Returns nothing, with `table` left empty, when a block could not be read,
// a word grew past 64 Ki code units (the analysis in order keeps such a
// word once; here it would be held thrice) or the text past kMaxTextLength.
// Rethrows the first exception a thread threw.
//
// With a `stream`, each word is handed on to it as TextAnalyzer does
// (word_stream.h): in text order, a block at a time, by whichever thread
// finds the block counted; a word's item is then a number of this analysis'
// own. Should the analysis return nothing, what the stream was given is to
// be forgotten.
std::optional<BlocksAnalysis> AnalyzeTextBlocks(TextBlocks& blocks, TWordFreqList& table,
                                                const StopWordSet& stopWords, unsigned threads,
                                                WordStream* stream = nullptr);

}  // namespace glossomat
