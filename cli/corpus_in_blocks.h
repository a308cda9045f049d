// The files of a total read as one run of blocks side by side: the long
// ones cut in blocks, the short ones several to a block, every block's
// words handed to the thread that owns their share of the hashes for the
// whole run, so that no word is counted twice and no table is merged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/textfile/encoding.h"
#include "report.h"

namespace glossomat::cli {

// The size of each of `names` that is a regular file a run of blocks may
// read (not standard input, and short enough that its text fits a table);
// nothing for the others, to be read in order. Asked on up to `threads`
// threads, as a corpus may name a great many files.
std::vector<std::optional<std::uint64_t>> BytesReadInBlocks(const std::vector<std::string>& names,
                                                            unsigned threads);

// How many code units of text one run may hold at most, going by its
// files' sizes (two units a byte): what one table counts.
std::int64_t MostUnitsOfRun();

struct RunCounted {
  // The files' names, encodings and summed figures, and their words in one
  // table in order of first appearance: as CorpusTotal counts them.
  Block counted;
  // The files read in an encoding guessed on few letters, in order: the
  // note reading them in order gives is theirs.
  std::vector<std::size_t> weakGuesses;
};

// Counts files [begin, end) of `names`, whose sizes are `bytes` (from
// BytesReadInBlocks), on up to `threads` threads. Returns nothing when a
// file cannot be read so (another encoding than UTF-8 or an 8-bit one, a
// decoding error, a file that changed, a word past 64 Ki units): `failed`
// then names the first such file when it is known. Reading it in order
// says what is wrong, if anything.
std::optional<RunCounted> CountRunInBlocks(const std::vector<std::string>& names,
                                           const std::vector<std::uint64_t>& bytes,
                                           std::size_t begin, std::size_t end,
                                           textfile::Encoding forced, const StopWordSet& stopWords,
                                           unsigned threads, std::optional<std::size_t>& failed);

}  // namespace glossomat::cli
