/*
 * Turns the facts of a decoding failure into one English sentence, building both UTF-8 messages on
 * the same helper so that their wording agrees.
 */
#include "glossomat/textfile/decode_error.h"

namespace glossomat::textfile {

std::string EnglishMessage(const DecodeError& error) {
  const std::string offset = std::to_string(error.offset);
  switch (error.kind) {
    case DecodeError::Kind::kNone:
      return {};
    case DecodeError::Kind::kInvalidUtf8:
      return InvalidUtf8Message(error.offset);
    case DecodeError::Kind::kCutOffUtf8:
      // With offset 17: "invalid UTF-8 at byte offset 17 (incomplete sequence at the end)".
      return InvalidUtf8Message(error.offset) + " (incomplete sequence at the end)";
    case DecodeError::Kind::kInvalidInEncoding:
      return "invalid " + std::string(EncodingName(error.encoding)) + " at byte offset " + offset;
    case DecodeError::Kind::kOddUtf16:
      return "UTF-16 text with an odd number of bytes";
  }
  // Reached only by a kind that no case above names, which reads as no error.
  return {};
}

std::string InvalidUtf8Message(std::uint64_t offset) {
  return "invalid UTF-8 at byte offset " + std::to_string(offset);
}

}  // namespace glossomat::textfile
