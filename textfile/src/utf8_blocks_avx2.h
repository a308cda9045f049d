// The bulk of UTF-8 decoding on 128-bit vectors with byte shuffles, for
// processors with AVX2: in a file of its own, built for that processor, so
// that the rest of the decoder runs on any x86-64.
#pragma once

#include <cstddef>

namespace glossomat::textfile {

// Decodes 16 bytes at a time from `in` while they hold only ASCII and whole
// two-byte sequences (Cyrillic, Latin-1 and the like), line breaks made CR LF
// as Utf8ToText makes them (`afterCr` as there), and stops at the first byte
// that needs a look of its own or with fewer than 16 bytes left. Advances
// `in` and `out` past what it decoded, and writes up to 16 units past the new
// `out`. Returns whether it decoded anything.
bool DecodeUtf8BlocksAvx2(const unsigned char*& in, const unsigned char* end, char16_t*& out,
                          bool& afterCr);

}  // namespace glossomat::textfile
