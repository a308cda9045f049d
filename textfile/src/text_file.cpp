#include "glossomat/textfile/text_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "glossomat/textfile/decoded_parts.h"
#include "glossomat/textfile/text_decoder.h"

namespace glossomat::textfile {
namespace {

// Large reads: the window wants the whole file, and few system calls.
constexpr std::size_t kReadChunkBytes = 256 * 1024;

// The most bytes any encoding spends on one code unit: three in UTF-8 (a
// four-byte sequence gives two units), two in UTF-16, one in an 8-bit one.
std::uint64_t MostBytesPerUnit(Encoding encoding) {
  switch (encoding) {
    case Encoding::kAuto:
    case Encoding::kUtf8:
      return 3;
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be:
      return 2;
    default:
      return 1;
  }
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

enum class Wait { kReady, kStopped, kFailed };

// Waits until `fd` has bytes or has ended, or until a stop is requested.
Wait WaitForInput(int fd, const ReadStop* stop) {
  pollfd watched[2] = {{fd, POLLIN, 0}, {stop ? stop->WakeDescriptor() : -1, POLLIN, 0}};
  for (;;) {
    if (stop && stop->Requested()) return Wait::kStopped;
    const int ready = ::poll(watched, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return Wait::kFailed;
    if (watched[1].revents != 0) return Wait::kStopped;
    if (watched[0].revents != 0) return Wait::kReady;
  }
}

FileText Failed(ReadProblem problem) {
  FileText result;
  result.problem = problem;
  result.error = EnglishReason(problem);
  return result;
}

FileText SystemFailure(int error) {
  return Failed({ReadProblem::Kind::kSystem, error, {}, 0});
}

FileText TooLong(std::int64_t length, std::int64_t maxLength, Encoding encoding = Encoding::kAuto) {
  FileText result;
  result.encoding = encoding;
  result.tooLong = true;
  result.length = length;
  result.problem = {ReadProblem::Kind::kTooLong, 0, {}, maxLength};
  return result;
}

}  // namespace

bool SizeAlonePassesLimit(std::uint64_t bytes, Encoding encoding, std::int64_t maxLength) {
  constexpr std::uint64_t kLongestByteOrderMark = 3;
  if (maxLength < 0 || bytes <= kLongestByteOrderMark) return false;
  return (bytes - kLongestByteOrderMark) / MostBytesPerUnit(encoding) >
         static_cast<std::uint64_t>(maxLength);
}

std::string EnglishReason(const ReadProblem& problem) {
  switch (problem.kind) {
    case ReadProblem::Kind::kNone:
      return {};
    case ReadProblem::Kind::kSystem:
      return std::strerror(problem.systemError);
    case ReadProblem::Kind::kDecoding:
      return EnglishMessage(problem.decoding);
    case ReadProblem::Kind::kTooLong:
      return "text too long: more than " + std::to_string(problem.limit) + " UTF-16 code units";
    case ReadProblem::Kind::kCancelled:
      return "cancelled";
    case ReadProblem::Kind::kShrank:
      return "file shrank while being read";
    case ReadProblem::Kind::kGrew:
      return "file grew while being read";
  }
  return {};
}

ReadStop::ReadStop() {
  if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
}

ReadStop::~ReadStop() {
  for (const int end : wake_) {
    if (end >= 0) ::close(end);
  }
}

void ReadStop::Request() {
  if (requested_.exchange(true, std::memory_order_acq_rel)) return;
  if (wake_[1] >= 0) {
    const char wake = 0;
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &wake, 1);
  }
}

FileText ReadTextFile(const std::filesystem::path& path, Encoding forced, std::int64_t maxLength,
                      const ReadControl& control) {
  // Not blocking, so that opening a FIFO does not wait for a writer here,
  // where no stop could end the wait; WaitForInput waits instead.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0) return SystemFailure(errno);
  if (S_ISDIR(info.st_mode)) return SystemFailure(EISDIR);
  const bool regular = S_ISREG(info.st_mode);
  const auto fileBytes = regular ? static_cast<std::uint64_t>(info.st_size) : 0;
  // Files of /proc and /sys have sizes that say nothing of what they hold.
  const std::optional<std::uint64_t> bytesAtOpen = BytesLeftToRead(file.get());
  if (regular && SizeAlonePassesLimit(fileBytes, forced, maxLength)) {
    return TooLong(maxLength + 1, maxLength);
  }

  FileText result;
  // Most texts decode to no more units than they have bytes (CR LF may add a
  // few), so one allocation usually holds the whole text.
  if (regular && (maxLength < 0 || info.st_size <= maxLength)) {
    result.text.reserve(static_cast<std::size_t>(info.st_size));
  }
  TextDecoder decoder(forced);
  std::string bytes(kReadChunkBytes, '\0');
  std::uint64_t bytesRead = 0;
  for (;;) {
    if (control.stop && control.stop->Requested())
      return Failed({ReadProblem::Kind::kCancelled, 0, {}, 0});
    if (!regular) {
      const Wait wait = WaitForInput(file.get(), control.stop);
      if (wait == Wait::kStopped) return Failed({ReadProblem::Kind::kCancelled, 0, {}, 0});
      if (wait == Wait::kFailed) return SystemFailure(errno);
    }
    const ssize_t got = ::read(file.get(), bytes.data(), bytes.size());
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return SystemFailure(errno);
    }
    bytesRead += static_cast<std::uint64_t>(got);
    if (bytesAtOpen && bytesRead > *bytesAtOpen)
      return Failed({ReadProblem::Kind::kGrew, 0, {}, 0});
    if (bytesAtOpen && got == 0 && bytesRead < *bytesAtOpen) {
      return Failed({ReadProblem::Kind::kShrank, 0, {}, 0});
    }
    const bool decoded =
        got == 0 ? decoder.Finish()
                 : decoder.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(got)));
    if (!decoded) return Failed({ReadProblem::Kind::kDecoding, 0, decoder.Problem(), 0});
    result.length += static_cast<std::int64_t>(decoder.Decoded().size());
    // Stops at the first unit past the limit, or as soon as the encoding
    // shows that the rest of the file cannot fit.
    if (maxLength >= 0 && (result.length > maxLength ||
                           (regular && decoder.encoding() != Encoding::kAuto &&
                            SizeAlonePassesLimit(fileBytes, decoder.encoding(), maxLength)))) {
      return TooLong(std::max(result.length, maxLength + 1), maxLength, decoder.encoding());
    }
    result.text.append(decoder.Decoded());
    if (control.progress) control.progress(bytesRead, fileBytes);
    if (got == 0) break;
  }
  result.encoding = decoder.encoding();
  result.weakGuess = decoder.IsWeakGuess();
  return result;
}

}  // namespace glossomat::textfile
