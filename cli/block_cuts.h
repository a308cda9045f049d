// Where a file of text may be cut into blocks read side by side, and what
// reading such blocks shares: exact reads at an offset, and the encoding
// that a file's first block settles on, which its other blocks wait for.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <latch>
#include <optional>
#include <string_view>
#include <vector>

#include "glossomat/engine/text_blocks_analysis.h"
#include "glossomat/textfile/encoding.h"
#include "glossomat/textfile/text_decoder.h"

namespace glossomat::cli {

// A block: enough text that its thread's share of the words costs far
// more than handing it over, small enough that two rounds of them in
// flight stay a megabyte or so a thread.
inline constexpr std::uint64_t kBlockBytes = 128 * 1024;
// A block is read a chunk at a time, which stays in the processor's caches.
inline constexpr std::size_t kChunkBytes = 64 * 1024;

// Reads exactly `size` bytes at `at`; false when the file ends before or a
// read fails.
bool ReadAt(int fd, char* into, std::size_t size, std::uint64_t at);

// Reads bytes [from, end) of `fd` a chunk at a time through `decoder` into
// `sink`, calling `afterChunk()` after each chunk; false when a read or the
// decoding fails. The decoder is not finished: its caller decides when.
template <typename AfterChunk>
bool FeedChunks(int fd, std::uint64_t from, std::uint64_t end, textfile::TextDecoder& decoder,
                BlockSink& sink, AfterChunk afterChunk) {
  char chunk[kChunkBytes];
  for (std::uint64_t at = from; at < end;) {
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, end - at));
    if (!ReadAt(fd, chunk, size, at)) return false;
    at += size;
    if (!decoder.Feed(std::string_view(chunk, size))) return false;
    sink.Feed(decoder.Decoded());
    afterChunk();
  }
  return true;
}

// FeedChunks, then the decoder finished and its last units fed too.
template <typename AfterChunk>
bool DecodeRange(int fd, std::uint64_t from, std::uint64_t end, textfile::TextDecoder& decoder,
                 BlockSink& sink, AfterChunk afterChunk) {
  if (!FeedChunks(fd, from, end, decoder, sink, afterChunk) || !decoder.Finish()) return false;
  sink.Feed(decoder.Decoded());
  return true;
}

// Whether a file in `encoding` can be read in blocks: UTF-8 or an 8-bit
// encoding, whose characters a cut at an ASCII byte never splits.
bool ReadsInBlocks(textfile::Encoding encoding);

// Where the blocks of the regular file `fd`, `bytes` long, start, about
// kBlockBytes apart, and its end last: each cut before a space, a tab or
// a line feed not after a carriage return, or after a line feed before an
// ASCII byte, so that no word, CR LF or character spans it.
std::vector<std::uint64_t> CutBlocks(int fd, std::uint64_t bytes);

// The encoding the first block settles on, once, which the others wait for.
class EncodingDecision {
 public:
  void Set(textfile::Encoding encoding) { Settle(encoding); }
  void Fail() { Settle(std::nullopt); }
  // Nothing while it is not settled, or when the first block failed.
  std::optional<textfile::Encoding> Known() const {
    return settled_.try_wait() ? encoding_ : std::nullopt;
  }
  // Nothing when the first block failed.
  std::optional<textfile::Encoding> Wait() const {
    settled_.wait();
    return encoding_;
  }

 private:
  void Settle(std::optional<textfile::Encoding> encoding) {
    if (claimed_.test_and_set()) return;  // settled already
    encoding_ = encoding;
    settled_.count_down();  // what was written before is seen after a wait
  }

  std::atomic_flag claimed_;
  std::latch settled_{1};
  std::optional<textfile::Encoding> encoding_;
};

}  // namespace glossomat::cli
