// Decides how to read bytes that are not valid UTF-8.
#pragma once

#include <optional>
#include <string_view>

#include "glossomat/textfile/encoding.h"

namespace glossomat::textfile {

// Bytes that form at least as many valid UTF-8 sequences (outside ASCII) as
// they hold bytes that break UTF-8: a UTF-8 text damaged in places, not an
// 8-bit one, which forms a valid sequence only by chance. A sequence cut off
// by the end of the bytes counts neither way.
bool LooksLikeDamagedUtf8(std::string_view bytes);

// The 8-bit encoding of `sample`, which is not valid UTF-8: of the four that
// read the whole sample as text, the one whose text looks most like prose
// (see TextLikeness), with a weight added to the charset detector's answer
// when it is one of them. Nullopt when none of the four reads the sample as
// text, as for binary data. `weak`, when given, is set to whether another
// candidate came close, as on a word or two: a guess the reader should check.
std::optional<Encoding> DetectLegacyEncoding(std::string_view sample, bool* weak = nullptr);

}  // namespace glossomat::textfile
