// The UTF-8 decoding of TextDecoder: bytes to UTF-16 with every line break
// made CR LF, in one pass that writes the text once.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace glossomat::textfile {

// Room `out` needs for Utf8ToText(bytes): each byte gives at most two code
// units (a line break), and a run of ASCII is written 16 units at a time.
constexpr std::size_t Utf8ToTextRoom(std::size_t bytes) {
  return 2 * bytes + 16;
}

// Decodes `bytes`, which must not end inside a sequence that could still go
// on, into `out` (at least Utf8ToTextRoom(bytes.size()) units): LF, CR LF and
// a lone CR all become CR LF. `afterCr` says whether the text so far ends in a
// CR, so that an LF just after it, even in the next bytes, adds nothing; it
// is updated. Returns the number of code units written, or nothing when the
// bytes are not valid UTF-8 (`out` and `afterCr` then hold nothing useful).
std::optional<std::size_t> Utf8ToText(std::string_view bytes, char16_t* out, bool& afterCr);

// Whether `byte` continues a UTF-8 sequence rather than starts one.
constexpr bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that `lead` starts, as far as it tells. A
// byte that can start no sequence counts as one of its own, which the decoder
// then refuses, so that it is never held back as the start of a cut-off one.
constexpr std::size_t Utf8LeadLength(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  if (byte < 0xC2 || byte > 0xF4) return 1;
  return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
}

// Where a trailing, still incomplete UTF-8 sequence starts, or size() if none:
// the bytes before it can be decoded while the rest waits for more.
std::size_t CompleteUtf8Prefix(std::string_view bytes);

// How many bytes at the start of `bytes` are ASCII; `control` is set when
// they hold a control that 8-bit text may not (any below U+0020 but tab, LF,
// VT, FF and CR), and left as it is otherwise.
std::size_t AsciiPrefix(std::string_view bytes, bool& control);

// The length of the valid UTF-8 sequence at the start of `bytes` (1 for an
// ASCII byte), or 0 when they start with none (an overlong form, a
// surrogate, past U+10FFFF, or cut short). `bytes` must not be empty.
std::size_t ValidSequenceLength(std::string_view bytes);

}  // namespace glossomat::textfile
