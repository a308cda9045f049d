/*
 * Encodes UTF-16 test text through an ICU converter opened and closed within each call.
 */
#include "legacy_bytes.h"

#include <unicode/ucnv.h>

#include <stdexcept>

namespace glossomat::textfile {

std::string EightBitBytes(std::u16string_view text, Encoding encoding) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(std::string(EncodingName(encoding)).c_str(), &status);
  // ICU would otherwise write a substitution character for whatever the encoding lacks.
  ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &status);
  // One byte per unit, plus the terminating NUL: "кот" takes 4, cut to 3 below.
  std::string bytes(text.size() + 1, '\0');
  const auto length = ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()),
                                      text.data(), static_cast<int32_t>(text.size()), &status);
  ucnv_close(converter);
  // ICU calls do nothing once status holds a failure, so one check covers them all.
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

}  // namespace glossomat::textfile
