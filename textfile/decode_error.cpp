/*
 * Words a DecodeError in English, adding the byte offset where one place is to blame and the
 * encoding's name where one was forced.
 */
#include "decode_error.h"

namespace glossomat::textfile {

std::string EnglishMessage(const DecodeError& error) {
  const std::string offset = std::to_string(error.offset);
  switch (error.kind) {
    case DecodeError::Kind::kNone:
      return {};
    case DecodeError::Kind::kInvalidUtf8:
      return "invalid UTF-8 at byte offset " + offset;
    case DecodeError::Kind::kCutOffUtf8:
      return "invalid UTF-8 at byte offset " + offset + " (incomplete sequence at the end)";
    case DecodeError::Kind::kInvalidInEncoding:
      return "invalid " + std::string(EncodingName(error.encoding)) + " at byte offset " + offset;
    case DecodeError::Kind::kOddUtf16:
      return "UTF-16 text with an odd number of bytes";
  }
  // All kinds return above; this serves only a value outside the enumeration.
  return {};
}

}  // namespace glossomat::textfile
