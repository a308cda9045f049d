// A large file read, decoded and analysed in blocks side by side, so that
// one text keeps every core busy.
#pragma once

#include <cstdint>
#include <optional>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/engine/text_stats.h"
#include "glossomat/engine/word_freq_list.h"
#include "glossomat/engine/word_stream.h"
#include "glossomat/textfile/encoding.h"

namespace glossomat::cli {

// Below this a file is read by one thread: the others would cost more to
// start than they save.
inline constexpr std::uint64_t kLeastBytesReadInBlocks = 1024 * 1024;
// On two threads, one decoding beside one counting keeps both busy for less
// than the blocks' own work costs (the shares handed over, the join): the
// blocks took 1.24x one core's time on 248 k distinct words, the two
// threads in order about as long as one core.
inline constexpr unsigned kLeastThreadsReadingBlocks = 3;

struct BlocksRead {
  TTextStats stats;
  std::int32_t lines = 0;
  textfile::Encoding encoding = textfile::Encoding::kAuto;
  bool weakGuess = false;
};

// Reads the regular file `fd`, `bytes` long, on up to `threads` threads
// (AnalyzeTextBlocks), in blocks cut before a space, a tab or a line feed
// not after a carriage return, or after a line feed before an ASCII byte:
// in the `forced` encoding, or the one the first block shows, the others
// read as UTF-8 meanwhile and again if it shows another. The same figures,
// table and encoding as reading the file in order. Returns nothing, with
// `table` left empty, whenever the file cannot be read so (a decoding
// error, UTF-16, a file that changed, a failed read, a word of more than
// 64 Ki units): the file is then to be read in order, which says what is
// wrong, if anything.
// With a `stream`, the words are handed on to it as they are counted
// (AnalyzeTextBlocks); when nothing is returned, what it was given is to be
// forgotten.
std::optional<BlocksRead> ReadInBlocks(int fd, std::uint64_t bytes, textfile::Encoding forced,
                                       const StopWordSet& stopWords, TWordFreqList& table,
                                       unsigned threads, WordStream* stream = nullptr);

}  // namespace glossomat::cli
