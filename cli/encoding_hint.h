// The advice added to a refusal of bytes as not UTF-8 when no encoding was
// named: a short text in an 8-bit encoding may be taken for damaged UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "glossomat/textfile/encoding.h"

namespace glossomat::cli {

// `error` with "; if this is text, name its encoding with --encoding" after
// it when it is a UTF-8 error and `requested` is kAuto; `error` otherwise.
std::string WithEncodingHint(std::string error, textfile::Encoding requested);

// Says on standard error that the input `name` was read in `encoding` on a
// guess from few letters, and how to name another.
void NoteWeakGuess(const std::string& name, std::string_view encoding);

}  // namespace glossomat::cli
