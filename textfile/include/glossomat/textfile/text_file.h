// Reads a whole text file for the window or any other caller that wants the
// text at once: the same decoding as glossomat-cli's (see TextDecoder).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "glossomat/textfile/decode_error.h"
#include "glossomat/textfile/encoding.h"

namespace glossomat::textfile {

// Why a file was not read, as facts for each program to word.
struct ReadProblem {
  enum class Kind {
    kNone,
    kSystem,     // `systemError` (an errno value) opening or reading the file
    kDecoding,   // `decoding` says where and why
    kTooLong,    // the text is longer than `limit` code units
    kCancelled,  // a ReadStop was requested
    kShrank,     // a regular file ended before the size it had at open
    kGrew,       // a regular file went on past the size it had at open
  };
  Kind kind = Kind::kNone;
  int systemError = 0;
  DecodeError decoding;
  std::int64_t limit = 0;

  explicit operator bool() const { return kind != Kind::kNone; }
};

// The English wording, as glossomat-cli would say it: "No such file or
// directory", "invalid UTF-8 at byte offset 17", "text too long: more than
// 9999999 UTF-16 code units", "cancelled", "file shrank while being read".
// Empty for kNone.
std::string EnglishReason(const ReadProblem& problem);

// Lets another thread stop a read, even one that waits on a pipe with no
// writer or one that sends nothing.
class ReadStop {
 public:
  ReadStop();
  ~ReadStop();
  ReadStop(const ReadStop&) = delete;
  ReadStop& operator=(const ReadStop&) = delete;

  void Request();
  bool Requested() const { return requested_.load(std::memory_order_acquire); }
  // Readable once a stop is requested: what a wait for input also watches.
  int WakeDescriptor() const { return wake_[0]; }

 private:
  std::atomic<bool> requested_{false};
  int wake_[2] = {-1, -1};
};

struct ReadControl {
  const ReadStop* stop = nullptr;
  // Called after each chunk with the bytes read so far and the file's size
  // in bytes (0 when it has none, as a pipe).
  std::function<void(std::uint64_t bytesRead, std::uint64_t fileBytes)> progress;
};

struct FileText {
  std::u16string text;  // whole text, every line break as CR LF (empty on any problem)
  Encoding encoding = Encoding::kAuto;  // the encoding used (never kAuto on success)
  // Length of the decoded text in UTF-16 code units, CR LF counting 2; when
  // tooLong, as far as reading went (more than the limit).
  std::int64_t length = 0;
  bool tooLong = false;  // length > maxLength: text is left empty
  // The encoding is an 8-bit one detected with another about as likely (see
  // TextDecoder::IsWeakGuess): worth telling the reader.
  bool weakGuess = false;
  ReadProblem problem;
  std::string error;  // EnglishReason(problem) for every problem but tooLong
};

// Whether a file of `bytes` bytes read in `encoding` (kAuto: any) holds more
// than `maxLength` code units whatever its bytes are: UTF-8 takes at most
// three bytes a code unit, UTF-16 two, an 8-bit encoding one.
bool SizeAlonePassesLimit(std::uint64_t bytes, Encoding encoding, std::int64_t maxLength);
// The most code units a file of `bytes` bytes decodes to in any encoding:
// two a byte, as a lone line break becomes CR LF.
inline std::int64_t MostUnitsOfSize(std::uint64_t bytes) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(bytes > kMost / 2 ? kMost : 2 * bytes);
}

// Reads a whole file: BOM, else valid UTF-8, else detection among the four
// 8-bit encodings, else the UTF-8 error with its byte offset. `maxLength` < 0
// means no limit; past it reading stops at once, and a regular file whose
// size alone shows that its text cannot fit is refused before reading
// (UTF-8 takes at most three bytes a code unit, UTF-16 two, an 8-bit
// encoding one). A file that is not a regular one (a pipe, a FIFO with no
// writer yet, a device) is waited on in a way that `control.stop` ends.
// A regular file that ends before its size at open or goes on past it is
// refused (kShrank, kGrew): the text of a file that changed under the
// reading is neither the old one nor the new one.
FileText ReadTextFile(const std::filesystem::path& path, Encoding forced = Encoding::kAuto,
                      std::int64_t maxLength = -1, const ReadControl& control = {});

}  // namespace glossomat::textfile
