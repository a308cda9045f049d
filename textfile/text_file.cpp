#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "decode_text.h"

namespace glossomat::textfile {
namespace {

constexpr std::size_t kReadChunkBytes = 256 * 1024;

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

// Keeps the decoded parts while the text is within the limit, and counts on
// past it, so that a refusal can say how long the text is.
class TextCollector {
 public:
  TextCollector(FileText& result, std::int64_t maxLength) : result_(result), max_(maxLength) {}

  void Add(std::u16string_view part) {
    result_.length += static_cast<std::int64_t>(part.size());
    if (result_.tooLong) return;
    if (max_ >= 0 && result_.length > max_) {
      result_.tooLong = true;
      std::u16string().swap(result_.text);
      return;
    }
    result_.text.append(part);
  }

 private:
  FileText& result_;
  std::int64_t max_;
};

}  // namespace

FileText ReadTextFile(const std::filesystem::path& path, Encoding forced, std::int64_t maxLength) {
  FileText result;
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
    result.error = std::strerror(errno);
    return result;
  }
  if (S_ISDIR(info.st_mode)) {
    result.error = std::strerror(EISDIR);
    return result;
  }
  // Most texts decode to no more units than they have bytes (CR LF may add a
  // few), so one allocation usually holds the whole text.
  if (S_ISREG(info.st_mode) && (maxLength < 0 || info.st_size <= maxLength)) {
    result.text.reserve(static_cast<std::size_t>(info.st_size));
  }

  TextDecoder decoder(forced);
  TextCollector collector(result, maxLength);
  std::string bytes(kReadChunkBytes, '\0');
  for (;;) {
    const ssize_t got = ::read(file.get(), bytes.data(), bytes.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      result.error = std::strerror(errno);
      break;
    }
    const bool decoded =
        got == 0 ? decoder.Finish()
                 : decoder.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(got)));
    if (!decoded) {
      result.error = decoder.Error();
      break;
    }
    collector.Add(decoder.Decoded());
    if (got == 0) break;
  }
  if (!result.error.empty()) {
    std::u16string().swap(result.text);
    result.tooLong = false;
    result.length = 0;
    return result;
  }
  result.encoding = decoder.encoding();
  return result;
}

}  // namespace glossomat::textfile
