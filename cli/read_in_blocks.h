// A large file read, decoded and analysed in blocks side by side, so that
// one text keeps every core busy.
#pragma once

#include <cstdint>
#include <optional>

#include "glossomat/stop_word_set.h"
#include "glossomat/text_stats.h"
#include "glossomat/textfile/encoding.h"
#include "glossomat/word_freq_list.h"

namespace glossomat::cli {

// Below this a file is read by one thread: the others would cost more to
// start than they save.
inline constexpr std::uint64_t kLeastBytesReadInBlocks = 1024 * 1024;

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
std::optional<BlocksRead> ReadInBlocks(int fd, std::uint64_t bytes, textfile::Encoding forced,
                                       const StopWordSet& stopWords, TWordFreqList& table,
                                       unsigned threads);

}  // namespace glossomat::cli
