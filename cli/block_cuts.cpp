#include "block_cuts.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace glossomat::cli {
namespace {

// How far past a block's nominal start a cut is looked for; with none, the
// block joins the one before (a text of one endless word has no cut).
constexpr std::size_t kCutSearchBytes = 4 * 1024;

// Where a block may start near `nominal`: at a byte that ends no word, no
// CR LF and no character of UTF-8 or an 8-bit encoding, and that starts no
// byte-order mark.
std::optional<std::uint64_t> CutNear(int fd, std::uint64_t nominal, std::uint64_t bytes) {
  const std::uint64_t from = nominal - 1;  // the byte before, for a CR
  const auto size =
      static_cast<std::size_t>(std::min<std::uint64_t>(kCutSearchBytes, bytes - from));
  char window[kCutSearchBytes];
  if (!ReadAt(fd, window, size, from)) return std::nullopt;
  for (std::size_t i = 1; i < size; ++i) {
    const char byte = window[i];
    if (byte == ' ' || byte == '\t' || (byte == '\n' && window[i - 1] != '\r')) return from + i;
    if (window[i - 1] == '\n' && static_cast<unsigned char>(byte) < 0x80) return from + i;
  }
  return std::nullopt;
}

}  // namespace

bool ReadAt(int fd, char* into, std::size_t size, std::uint64_t at) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, into, size, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
    at += static_cast<std::uint64_t>(got);
  }
  return true;
}

bool ReadsInBlocks(textfile::Encoding encoding) {
  return encoding == textfile::Encoding::kUtf8 || textfile::IsLegacy(encoding);
}

std::vector<std::uint64_t> CutBlocks(int fd, std::uint64_t bytes) {
  std::vector<std::uint64_t> starts{0};
  for (std::uint64_t nominal = kBlockBytes; nominal + kBlockBytes / 2 < bytes;
       nominal += kBlockBytes) {
    if (nominal <= starts.back()) continue;
    const std::optional<std::uint64_t> cut = CutNear(fd, nominal, bytes);
    if (cut && *cut > starts.back() && *cut < bytes) starts.push_back(*cut);
  }
  starts.push_back(bytes);
  return starts;
}

}  // namespace glossomat::cli
