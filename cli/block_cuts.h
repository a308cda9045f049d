// Where a file of text may be cut into blocks read side by side, and what
// reading such blocks shares: exact reads at an offset, and the encoding
// that a file's first block settles on, which its other blocks wait for.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "glossomat/textfile/encoding.h"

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

// Whether a file in `encoding` can be read in blocks: UTF-8 or an 8-bit
// encoding, whose characters a cut at an ASCII byte never splits.
bool ReadsInBlocks(textfile::Encoding encoding);

// Where the blocks of the regular file `fd`, `bytes` long, start, about
// kBlockBytes apart, and its end last: each cut before a space, a tab or
// a line feed not after a carriage return, or after a line feed before an
// ASCII byte, so that no word, CR LF or character spans it.
std::vector<std::uint64_t> CutBlocks(int fd, std::uint64_t bytes);

// The encoding the first block settles on, which the others wait for.
class EncodingDecision {
 public:
  void Set(textfile::Encoding encoding) {
    {
      std::lock_guard lock(mutex_);
      if (settled_) return;
      settled_ = true;
      encoding_ = encoding;
    }
    changed_.notify_all();
  }
  void Fail() {
    {
      std::lock_guard lock(mutex_);
      if (settled_) return;
      settled_ = true;
    }
    changed_.notify_all();
  }
  std::optional<textfile::Encoding> Known() {
    std::lock_guard lock(mutex_);
    return encoding_;
  }
  // Nothing when the first block failed.
  std::optional<textfile::Encoding> Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return settled_; });
    return encoding_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool settled_ = false;
  std::optional<textfile::Encoding> encoding_;
};

}  // namespace glossomat::cli
