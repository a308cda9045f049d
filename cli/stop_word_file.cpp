/*
 * Reads a user's stop words into UTF-16 strings and picks the set the options call for. The file
 * is read whole under a size limit, checked as UTF-8 in one pass and only then cut into lines, so
 * the conversion of a word can do without checks. Whatever goes wrong is thrown as one error type
 * that names the path.
 */
#include "stop_word_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utf8cpp/utf8.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>

#include "glossomat/textfile/decode_error.h"
#include "terminal_quoted.h"

namespace glossomat::cli {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw StopWordFileError(TerminalQuoted(path) + ": " + reason);
}

// The limit of 67108864 bytes gives "more than 64 MiB"; the division is exact only for whole MiB.
std::string TooLargeReason() {
  return "file too large: more than " + std::to_string(kMaxStopWordFileBytes / (1024 * 1024)) +
         " MiB";
}

std::string ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(path, std::strerror(errno));
  struct stat info {};
  // Opening a directory for reading succeeds, so it is refused here by its type. If fstat fails,
  // info stays zeroed and neither this test nor the next one holds.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    Fail(path, std::strerror(EISDIR));
  }
  // Spares reading a file already known to be too large. The loop counts again, since pipes have
  // no such size and a file can grow.
  if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > kMaxStopWordFileBytes) {
    ::close(fd);
    Fail(path, TooLargeReason());
  }
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may change errno.
      const int readError = errno;
      ::close(fd);
      Fail(path, std::strerror(readError));
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
    // A device or pipe that never ends (/dev/zero) must not take all memory.
    if (bytes.size() > kMaxStopWordFileBytes) {
      ::close(fd);
      Fail(path, TooLargeReason());
    }
  }
  ::close(fd);
  return bytes;
}

std::string_view Trimmed(std::string_view line) {
  constexpr std::string_view kBlank = " \t\r";
  const std::size_t first = line.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  // For " to\r" first is 1 and the last kept character is at 2, so the length is 2 - 1 + 1 = 2.
  return line.substr(first, line.find_last_not_of(kBlank) - first + 1);
}

}  // namespace

std::vector<std::u16string> ReadStopWordFile(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  std::string_view text = bytes;
  if (utf8::starts_with_bom(text.begin(), text.end())) text.remove_prefix(3);
  const auto bad = utf8::find_invalid(text.begin(), text.end());
  if (bad != text.end()) {
    // Counts from the start of the file: after a dropped mark, a bad byte at 4 in text is reported
    // as 4 + 3 = 7.
    const auto offset = static_cast<std::size_t>(bad - text.begin()) + bytes.size() - text.size();
    Fail(path, glossomat::textfile::InvalidUtf8Message(offset));
  }
  std::vector<std::u16string> words;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a final newline end is npos, and substr takes the rest as the last line.
    const std::string_view word = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (word.empty() || word.front() == '#') continue;
    std::u16string utf16;
    utf8::unchecked::utf8to16(word.begin(), word.end(), std::back_inserter(utf16));
    words.push_back(std::move(utf16));
  }
  return words;
}

ChosenStopWords::ChosenStopWords(const ListOptions& options) {
  if (options.noStopWords) {
    // An empty set, unlike an empty own_, which makes Set() fall back on the built-in list. This
    // option wins over a file.
    own_.emplace();
  } else if (options.stopWordFile) {
    own_.emplace(ReadStopWordFile(*options.stopWordFile));
  }
}

}  // namespace glossomat::cli
