// Reads and decodes one input on a thread of its own and hands the decoded
// text over a part at a time, so that reading and decoding the next part
// overlaps with the analysis of this one. At most a few parts are in flight,
// so memory stays small whatever the size of the input.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "glossomat/base/bounded_queue.h"
#include "glossomat/base/task_group.h"
#include "glossomat/textfile/encoding.h"

namespace glossomat::textfile {

// The bytes a regular file holds from where `fd` stands: what DecodedParts
// checks a file's reading against. Nothing for a pipe, a device, or a file of
// /proc or /sys, whose size says nothing of what they hold.
std::optional<std::uint64_t> BytesLeftToRead(int fd);

class DecodedParts {
 public:
  // Starts reading `fd`, which must stay open until this object is gone, in
  // the `forced` encoding or the one the bytes show (see TextDecoder).
  // `bytesAtOpen`, the bytes a regular file held when it was opened (see
  // BytesLeftToRead), is checked against what is read: a file that ends
  // before it ("file shrank while being read") or goes on past it ("file
  // grew while being read") fails, since the figures of a text that changed
  // under the reader are those of no text.
  explicit DecodedParts(int fd, Encoding forced = Encoding::kAuto,
                        std::optional<std::uint64_t> bytesAtOpen = std::nullopt);
  // Stops reading (if it has not ended), even while the reading thread waits
  // on a pipe that sends nothing, and waits for that thread.
  ~DecodedParts();
  DecodedParts(const DecodedParts&) = delete;
  DecodedParts& operator=(const DecodedParts&) = delete;

  // The next part, valid until the next call; nullptr once the input has
  // ended or failed (then Error() says why). Rethrows what the reading thread
  // threw (running out of memory, say).
  const std::u16string* Next();
  // Why the input failed, or empty; read it after Next() returned nullptr.
  const std::string& Error() const { return error_; }
  // The encoding the input was read in; read it after Next() returned nullptr
  // (before that, kAuto or already the final one: safe to ask at any time).
  Encoding encoding() const { return encoding_.load(std::memory_order_relaxed); }
  // TextDecoder::IsWeakGuess of the input; read it as encoding().
  bool IsWeakGuess() const { return weakGuess_.load(std::memory_order_relaxed); }

 private:
  // Enough to keep the analysis fed: with more, several inputs read side by
  // side held megabytes of text that nobody was waiting for.
  static constexpr std::size_t kPartsInFlight = 2;

  // A pipe whose one byte ends the reading thread's wait for input; only
  // what may wait (a pipe, a terminal) gets one, so that a regular file
  // costs one descriptor, not three.
  struct WakePipe {
    explicit WakePipe(bool needed);
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;
    int ends[2] = {-1, -1};
  };

  void ReadAll(int fd, Encoding forced, std::optional<std::uint64_t> bytesAtOpen,
               base::BoundedQueue<std::u16string>& out);
  // Waits until `fd` can be read; false when told to stop instead.
  bool WaitForInput(int fd) const;

  std::optional<std::u16string> current_;  // what Next() returned last
  std::string error_;                      // the reading thread's, final once it closed
  std::atomic<Encoding> encoding_ = Encoding::kAuto;
  std::atomic<bool> weakGuess_ = false;
  WakePipe wake_;
  base::BoundedQueue<std::u16string> parts_{kPartsInFlight};
  base::TaskGroup reader_;  // last: it starts once the rest exists
};

}  // namespace glossomat::textfile
