// Line breaks as the store keeps them: every CR LF, lone CR and lone LF that
// comes in becomes the pair CR LF, the one form of line break in the store.
#pragma once

#include <cstddef>
#include <string_view>

#include "glossomat/base/crlf_form.h"

namespace glossomat::textstore {

using glossomat::kCr;
using glossomat::kLf;

// How long `text` is once each of its line breaks is a CR LF.
std::size_t CrLfLength(std::u16string_view text);

// Writes `text` with each line break as CR LF to `out`, which has room for
// CrLfLength(text) units; returns the end of what it wrote.
char16_t* WriteWithCrLf(std::u16string_view text, char16_t* out);

// The length of the longest start of `text` that takes at most `room` units
// once its line breaks are CR LF. A line break and a surrogate pair are taken
// whole or not at all.
std::size_t FittingPrefixLength(std::u16string_view text, std::size_t room);

}  // namespace glossomat::textstore
