#include "glossomat/textfile/decoded_parts.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

}  // namespace

DecodedParts::DecodedParts(int fd, Encoding forced) {
  if (::pipe2(wakePipe_, O_CLOEXEC) != 0) wakePipe_[0] = wakePipe_[1] = -1;
  reader_ = std::thread([this, fd, forced] { ReadAll(fd, forced); });
}

DecodedParts::~DecodedParts() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (wakePipe_[1] >= 0) {
    const char wake = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe_[1], &wake, 1);
  }
  reader_.join();
  for (const int end : wakePipe_) {
    if (end >= 0) ::close(end);
  }
}

bool DecodedParts::WaitForInput(int fd) {
  if (wakePipe_[0] < 0) return true;  // no pipe: read() itself waits
  pollfd watched[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
  for (;;) {
    if (::poll(watched, 2, -1) >= 0) return watched[1].revents == 0;
    if (errno != EINTR) return true;  // let read() report what is wrong
  }
}

const std::u16string* DecodedParts::Next() {
  std::unique_lock lock(mutex_);
  if (!current_.empty()) free_.push_back(std::move(current_));
  changed_.notify_all();
  changed_.wait(lock, [this] { return !ready_.empty() || ended_; });
  if (ready_.empty()) return nullptr;
  current_ = std::move(ready_.front());
  ready_.pop_front();
  return &current_;
}

std::u16string DecodedParts::TakeFreeBuffer() {
  std::lock_guard lock(mutex_);
  if (free_.empty()) return {};
  std::u16string buffer = std::move(free_.back());
  free_.pop_back();
  return buffer;
}

void DecodedParts::Hand(std::u16string part) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return ready_.size() < kPartsInFlight || stopping_; });
  ready_.push_back(std::move(part));
  changed_.notify_all();
}

void DecodedParts::End(std::string error, Encoding encoding) {
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    error_ = std::move(error);
    encoding_ = encoding;
  }
  changed_.notify_all();
}

void DecodedParts::ReadAll(int fd, Encoding forced) {
  TextDecoder decoder(forced);
  std::string bytes(kReadChunkBytes, '\0');
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
    }
    if (!WaitForInput(fd)) break;
    const ssize_t got = ::read(fd, bytes.data(), ChunkBytesFor(decoder.encoding()));
    if (got < 0) {
      if (errno == EINTR) continue;
      return End(std::strerror(errno), decoder.encoding());
    }
    const bool decoded =
        got == 0 ? decoder.Finish()
                 : decoder.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(got)));
    if (!decoded) return End(decoder.Error(), decoder.encoding());
    if (!decoder.Decoded().empty()) {
      std::u16string part = TakeFreeBuffer();
      decoder.TakeDecoded(part);
      Hand(std::move(part));
    }
    if (got == 0) break;
  }
  End({}, decoder.encoding());
}

}  // namespace glossomat::textfile
