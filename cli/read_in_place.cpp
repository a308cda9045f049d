/*
 * Runs one decoder over a descriptor on the calling thread, handing each non-empty decoded piece
 * to a callback until the input ends, a step fails or the callback declines more.
 */
#include "read_in_place.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "glossomat/textfile/text_decoder.h"

namespace glossomat::cli {

std::string ReadInPlace(int fd, textfile::Encoding forced, std::uint64_t bytesAtOpen,
                        const std::function<bool(std::u16string_view part)>& take,
                        textfile::Encoding& encoding, bool& weakGuess) {
  textfile::TextDecoder decoder(forced);
  // One more byte than the largest file read here, so that the file's end
  // shows without a second read in the usual case.
  constexpr std::size_t kChunk = kMostBytesReadInPlace + 1;
  const auto bytes = std::make_unique_for_overwrite<char[]>(kChunk);
  std::string error;
  std::uint64_t bytesRead = 0;
  for (;;) {
    const ssize_t got = ::read(fd, bytes.get(), kChunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      break;
    }
    bytesRead += static_cast<std::uint64_t>(got);
    // Checked before decoding, so that a chunk reaching past the size at open is dropped whole and
    // never gets to `take`.
    if (bytesRead > bytesAtOpen) {
      error = "file grew while being read";
      break;
    }
    if (got == 0 && bytesRead < bytesAtOpen) {
      error = "file shrank while being read";
      break;
    }
    // An empty read is the end of the input. Finish may still fail or release held-back text, so
    // its result takes the same path as Feed's.
    const bool decoded =
        got == 0 ? decoder.Finish()
                 : decoder.Feed(std::string_view(bytes.get(), static_cast<std::size_t>(got)));
    if (!decoded) {
      error = decoder.Error();
      break;
    }
    // Stopping here leaves `error` empty: a caller that wants no more text sees success.
    if (!decoder.Decoded().empty() && !take(decoder.Decoded())) break;
    if (got == 0) break;
  }
  encoding = decoder.encoding();
  weakGuess = decoder.IsWeakGuess();
  return error;
}

}  // namespace glossomat::cli
