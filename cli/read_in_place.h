// A small file read and decoded on the thread that analyses it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "glossomat/textfile/encoding.h"

namespace glossomat::cli {

// Files of at most this many bytes are read in place: a reading thread of
// their own (its start, its pipe, its stack freed at its end, which on many
// cores costs every core's page tables a flush) costs more than the file.
inline constexpr std::int64_t kMostBytesReadInPlace = 256 * 1024;

// Reads `fd` to its end in the `forced` encoding or the one its bytes show,
// handing each decoded part to `take` on this thread: the text DecodedParts
// would give from its own, cut into other parts. Stops when `take`
// returns false. A file that ends before `bytesAtOpen` or goes on past it
// fails, as with DecodedParts. Returns the failure (empty on success);
// `encoding` is set to the encoding the text was read in, `weakGuess` to
// TextDecoder::IsWeakGuess.
std::string ReadInPlace(int fd, textfile::Encoding forced, std::uint64_t bytesAtOpen,
                        const std::function<bool(std::u16string_view part)>& take,
                        textfile::Encoding& encoding, bool& weakGuess);

}  // namespace glossomat::cli
