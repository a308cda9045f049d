#include "encoding_hint.h"

#include "glossomat/textfile/decode_error.h"

namespace glossomat::cli {

std::string WithEncodingHint(std::string error, textfile::Encoding requested) {
  // The wording of every UTF-8 error, whatever its offset.
  static const std::string kUtf8ErrorStart = [] {
    std::string start = textfile::InvalidUtf8Message(0);
    start.pop_back();
    return start;
  }();
  if (requested == textfile::Encoding::kAuto && error.starts_with(kUtf8ErrorStart)) {
    error += "; if this is text, name its encoding with --encoding";
  }
  return error;
}

}  // namespace glossomat::cli
