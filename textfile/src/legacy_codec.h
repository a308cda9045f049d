// Decodes the 8-bit encodings through a table of the 256 bytes' code units,
// taken from ICU's converters, and tells where bytes stop being text.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "glossomat/textfile/encoding.h"

namespace glossomat::textfile {

class LegacyCodec {
 public:
  // `encoding` must be one of the four 8-bit encodings.
  explicit LegacyCodec(Encoding encoding);

  // How many leading bytes are text: bytes.size(), or the offset of the
  // first byte that is not, such as NUL, a C0 control other than tab, LF,
  // VT, FF and CR, or a byte that the encoding leaves unassigned or gives a
  // C1 control.
  std::size_t TextPrefix(std::string_view bytes) const;

  // Decodes the text bytes at the start of `bytes` into `out`, which has
  // room for bytes.size() units (one byte is always one unit), line breaks
  // as they stand. Returns TextPrefix(bytes).
  std::size_t Decode(std::string_view bytes, char16_t* out) const;

  struct TextRun {
    std::size_t bytes;  // the bytes decoded: all of them, or up to the first that is not text
    std::size_t units;  // the units written
  };
  // Decodes like Decode, but with every line break (LF, CR LF, a lone CR)
  // made CR LF, so `out` needs room for 2 * bytes.size() units. `afterCr`
  // says whether the text so far ends in a CR, whose LF may open `bytes`;
  // it is updated for the next call.
  TextRun DecodeToText(std::string_view bytes, char16_t* out, bool& afterCr) const;

  Encoding encoding() const { return encoding_; }

 private:
  Encoding encoding_;
  // The code unit of each byte; 0 for a byte that is not text (NUL is not).
  std::array<char16_t, 256> units_{};
};

}  // namespace glossomat::textfile
