#include "glossomat/textfile/decoded_parts.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "glossomat/textfile/text_decoder.h"

namespace glossomat::textfile {
namespace {

// Large enough that reading costs few system calls, small enough that a
// chunk and its text stay in the processor's caches.
constexpr std::size_t kReadChunkBytes = 128 * 1024;

// The bytes to read next: parts of about the same number of code units in
// every encoding, since a byte of an 8-bit text is a unit of its own where
// UTF-8 takes two bytes for a Cyrillic letter.
std::size_t ChunkBytesFor(Encoding encoding) {
  return IsLegacy(encoding) ? kReadChunkBytes / 2 : kReadChunkBytes;
}

// Whether reading `fd` may wait for bytes that come later, or for ever.
bool IsWaitedOn(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISBLK(info.st_mode));
}

}  // namespace

DecodedParts::WakePipe::WakePipe(bool needed) {
  if (needed && ::pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
}

DecodedParts::WakePipe::~WakePipe() {
  for (const int end : ends) {
    if (end >= 0) ::close(end);
  }
}

std::optional<std::uint64_t> BytesLeftToRead(int fd) {
  struct stat info {};
  struct statfs system {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (::fstatfs(fd, &system) == 0 &&
      (system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC)) {
    return std::nullopt;
  }
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0) return std::nullopt;
  return at < info.st_size ? static_cast<std::uint64_t>(info.st_size - at) : 0;
}

DecodedParts::DecodedParts(int fd, Encoding forced, std::optional<std::uint64_t> bytesAtOpen)
    : wake_(IsWaitedOn(fd)) {
  parts_.StopWith(reader_.StopToken());
  reader_.Run([this, fd, forced, bytesAtOpen] {
    base::AsSideOf(parts_, [&](auto& out) { ReadAll(fd, forced, bytesAtOpen, out); });
  });
}

DecodedParts::~DecodedParts() {
  reader_.RequestStop();
  if (wake_.ends[1] >= 0) {
    const char wake = 0;
    [[maybe_unused]] const ssize_t written = ::write(wake_.ends[1], &wake, 1);
  }
  // reader_, the last member, is joined first.
}

bool DecodedParts::WaitForInput(int fd) const {
  if (wake_.ends[0] < 0) return true;  // no pipe: read() itself waits
  pollfd watched[2] = {{fd, POLLIN, 0}, {wake_.ends[0], POLLIN, 0}};
  for (;;) {
    if (::poll(watched, 2, -1) >= 0) return watched[1].revents == 0;
    if (errno != EINTR) return true;  // let read() report what is wrong
  }
}

const std::u16string* DecodedParts::Next() {
  if (current_) parts_.GiveBack(std::move(*current_));
  current_ = parts_.Pop();
  return current_ ? &*current_ : nullptr;
}

void DecodedParts::ReadAll(int fd, Encoding forced, std::optional<std::uint64_t> bytesAtOpen,
                           base::BoundedQueue<std::u16string>& out) {
  TextDecoder decoder(forced);
  // Not zeroed: read() fills what is used, and a short input then touches
  // only the pages it needs, not all 32 of them.
  const auto bytes = std::make_unique_for_overwrite<char[]>(kReadChunkBytes);
  // What the reader learnt is set before the queue closes, which makes it
  // visible to the side that saw the end.
  const auto end = [&](std::string error) {
    error_ = std::move(error);
    encoding_.store(decoder.encoding(), std::memory_order_relaxed);
    weakGuess_.store(decoder.IsWeakGuess(), std::memory_order_relaxed);
  };
  std::uint64_t bytesRead = 0;
  while (!out.Stopped()) {
    if (!WaitForInput(fd)) break;
    const ssize_t got = ::read(fd, bytes.get(), ChunkBytesFor(decoder.encoding()));
    if (got < 0) {
      if (errno == EINTR) continue;
      return end(std::strerror(errno));
    }
    bytesRead += static_cast<std::uint64_t>(got);
    if (bytesAtOpen && bytesRead > *bytesAtOpen) return end("file grew while being read");
    if (bytesAtOpen && got == 0 && bytesRead < *bytesAtOpen) {
      return end("file shrank while being read");
    }
    const bool decoded =
        got == 0 ? decoder.Finish()
                 : decoder.Feed(std::string_view(bytes.get(), static_cast<std::size_t>(got)));
    if (!decoded) return end(decoder.Error());
    if (!decoder.Decoded().empty()) {
      if (!out.PushFilled([&](std::u16string& part) { decoder.TakeDecoded(part); })) break;
    }
    if (got == 0) break;
  }
  end({});
}

}  // namespace glossomat::textfile
