// Why bytes could not be decoded, as facts: each program words them in its
// own language (glossomat-cli in English, the window in Russian).
#pragma once

#include <cstdint>
#include <string>

#include "glossomat/textfile/encoding.h"

namespace glossomat::textfile {

struct DecodeError {
  enum class Kind {
    kNone,
    kInvalidUtf8,        // `byte` at `offset` is the first that breaks UTF-8
    kCutOffUtf8,         // the bytes end inside the UTF-8 sequence that starts at `offset`
    kInvalidInEncoding,  // `byte` at `offset` is not text in the forced `encoding`
    kOddUtf16,           // UTF-16 whose bytes cannot all pair up
  };
  Kind kind = Kind::kNone;
  std::uint64_t offset = 0;  // counted from the first byte of the input, a byte-order mark included
  unsigned char byte = 0;    // the byte at `offset`
  Encoding encoding = Encoding::kAuto;

  explicit operator bool() const { return kind != Kind::kNone; }
  bool operator==(const DecodeError&) const = default;
};

// Whether `byte` can start no UTF-8 sequence at all: a continuation byte, or
// one that no valid sequence uses (0xC0, 0xC1, 0xF5..0xFF).
constexpr bool CannotStartUtf8(unsigned char byte) {
  return (byte >= 0x80 && byte <= 0xC1) || byte >= 0xF5;
}

// The one English wording, as glossomat-cli prints it: "invalid UTF-8 at byte
// offset 17", "invalid UTF-8 at byte offset 5 (incomplete sequence at the
// end)", "invalid windows-1251 at byte offset 4", "UTF-16 text with an odd
// number of bytes". Empty for kNone.
std::string EnglishMessage(const DecodeError& error);

// "invalid UTF-8 at byte offset 17": how EnglishMessage starts for kInvalidUtf8
// and kCutOffUtf8, for the readers that check UTF-8 without a DecodeError.
std::string InvalidUtf8Message(std::uint64_t offset);

}  // namespace glossomat::textfile
