/*
 * Opens an input, turns away directories and files whose size alone passes the limit, then decodes
 * the rest part by part into one CR LF string. Every failure after the open closes the descriptor,
 * unless it is standard input, and leaves its reason in `failure`.
 */
#include "whole_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "encoding_hint.h"
#include "glossomat/base/crlf_form.h"
#include "glossomat/engine/analyze_text.h"
#include "glossomat/textfile/decoded_parts.h"
#include "glossomat/textfile/text_file.h"

namespace glossomat::cli {
namespace {

std::string TooLongMessage() {
  return "text too long: more than " + std::to_string(kMaxTextLength) + " UTF-16 code units";
}

}  // namespace

std::optional<std::u16string> ReadWholeText(const std::string& name, bool readsStandardInput,
                                            textfile::Encoding encoding, std::string& failure) {
  const bool isStdin = name == "-" && readsStandardInput;
  // A "-" that may not read standard input opens /dev/null, and so reads as an empty text.
  const int fd = name != "-" ? ::open(name.c_str(), O_RDONLY | O_CLOEXEC)
                 : isStdin   ? STDIN_FILENO
                             : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    failure = std::strerror(errno);
    return std::nullopt;
  }
  const auto close = [&] {
    if (!isStdin) ::close(fd);
  };
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close();
    failure = std::strerror(EISDIR);
    return std::nullopt;
  }
  // When fstat fails, `info` is still all zeros, so this test is false and reading goes on.
  if (S_ISREG(info.st_mode) &&
      textfile::SizeAlonePassesLimit(static_cast<std::uint64_t>(info.st_size), encoding,
                                     kMaxTextLength)) {
    close();
    failure = TooLongMessage();
    return std::nullopt;
  }
  std::u16string text;
  std::string error;
  {
    textfile::DecodedParts parts(fd, encoding);
    // Kept across the parts, so that a CR ending one and an LF starting the next stay one break.
    bool afterCr = false;
    while (const std::u16string* part = parts.Next()) {
      const std::size_t at = text.size();
      text.resize(at + 2 * part->size());  // a break may grow to two units
      char16_t* out = text.data() + at;
      for (const char16_t unit : *part) out = PutInCrLfForm(unit, afterCr, out);
      text.resize(static_cast<std::size_t>(out - text.data()));
      if (static_cast<std::int64_t>(text.size()) > kMaxTextLength) {
        error = TooLongMessage();
        break;
      }
    }
    // Asked only when the length did not stop the loop first.
    if (error.empty()) error = parts.Error();
  }
  close();
  if (!error.empty()) {
    failure = WithEncodingHint(std::move(error), encoding);
    return std::nullopt;
  }
  return text;
}

}  // namespace glossomat::cli
