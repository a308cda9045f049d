// Reads and decodes one input on a thread of its own and hands the decoded
// text over a part at a time, so that reading and decoding the next part
// overlaps with the analysis of this one. At most a few parts are in flight,
// so memory stays small whatever the size of the input.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "glossomat/textfile/encoding.h"

namespace glossomat::textfile {

class DecodedParts {
 public:
  // Starts reading `fd`, which must stay open until this object is gone, in
  // the `forced` encoding or the one the bytes show (see TextDecoder).
  explicit DecodedParts(int fd, Encoding forced = Encoding::kAuto);
  // Stops reading (if it has not ended), even while the reading thread waits
  // on a pipe that sends nothing, and waits for that thread.
  ~DecodedParts();
  DecodedParts(const DecodedParts&) = delete;
  DecodedParts& operator=(const DecodedParts&) = delete;

  // The next part, valid until the next call; nullptr once the input has
  // ended or failed (then Error() says why).
  const std::u16string* Next();
  // Why the input failed, or empty; read it after Next() returned nullptr.
  const std::string& Error() const { return error_; }
  // The encoding the input was read in; read it after Next() returned nullptr.
  Encoding encoding() const { return encoding_; }

 private:
  // Enough to keep the analysis fed: with more, several inputs read side by
  // side held megabytes of text that nobody was waiting for.
  static constexpr std::size_t kPartsInFlight = 2;

  void ReadAll(int fd, Encoding forced);
  // Waits until `fd` can be read; false when told to stop instead.
  bool WaitForInput(int fd);
  std::u16string TakeFreeBuffer();
  void Hand(std::u16string part);
  void End(std::string error, Encoding encoding);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::u16string> ready_;  // decoded, not yet taken
  std::vector<std::u16string> free_;  // taken back, for reuse
  std::u16string current_;            // what Next() returned last
  bool ended_ = false;
  bool stopping_ = false;
  std::string error_;
  Encoding encoding_ = Encoding::kAuto;
  int wakePipe_[2] = {-1, -1};  // a byte written here ends a wait for input
  std::thread reader_;          // last: it starts once everything above exists
};

}  // namespace glossomat::textfile
