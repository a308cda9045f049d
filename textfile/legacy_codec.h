// Decodes the 8-bit encodings with ICU's converters, and tells where bytes
// stop being text.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "encoding.h"

struct UConverter;

namespace glossomat::textfile {

class LegacyCodec {
 public:
  // `encoding` must be one of the four 8-bit encodings.
  explicit LegacyCodec(Encoding encoding);
  ~LegacyCodec();
  LegacyCodec(const LegacyCodec&) = delete;
  LegacyCodec& operator=(const LegacyCodec&) = delete;

  // Decodes `bytes` into `out`, which has room for bytes.size() units (one
  // byte is always one unit in these encodings). Returns how many bytes are
  // text: bytes.size(), or the offset of the first byte that is not, such as
  // NUL, a C0 control other than tab, LF, VT, FF and CR, or a byte that
  // the encoding leaves unassigned or gives a C1 control.
  std::size_t Decode(std::string_view bytes, char16_t* out) const;

  Encoding encoding() const { return encoding_; }

 private:
  Encoding encoding_;
  UConverter* converter_ = nullptr;
};

}  // namespace glossomat::textfile
