#include "legacy_codec.h"

#include <unicode/ucnv.h>

#include <stdexcept>
#include <string>

namespace glossomat::textfile {
namespace {

const char* IcuName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kWindows1251:
      return "windows-1251";
    case Encoding::kKoi8R:
      return "KOI8-R";
    case Encoding::kIbm866:
      return "IBM866";
    case Encoding::kWindows1252:
      return "windows-1252";
    default:
      throw std::invalid_argument("not an 8-bit encoding: " + std::string(EncodingName(encoding)));
  }
}

bool IsText(char16_t unit) {
  if (unit < 0x20) return unit >= u'\t' && unit <= u'\r';  // tab, LF, VT, FF, CR
  return unit < 0x80 || unit >= 0xA0;                      // no C1 controls
}

// ICU's IBM866 table keeps IBM's old swap of three control codes (0x1A gives
// U+001C, 0x1C gives U+007F, 0x7F gives U+001A); the bytes mean what they
// mean in ASCII, as in the other three encodings.
char16_t UndoIbmControlSwap(char16_t unit) {
  switch (unit) {
    case 0x1C:
      return 0x1A;
    case 0x7F:
      return 0x1C;
    case 0x1A:
      return 0x7F;
    default:
      return unit;
  }
}

}  // namespace

LegacyCodec::LegacyCodec(Encoding encoding) : encoding_(encoding) {
  UErrorCode status = U_ZERO_ERROR;
  converter_ = ucnv_open(IcuName(encoding), &status);
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("ICU has no converter for ") + IcuName(encoding) + ": " +
                             u_errorName(status));
  }
  // An unassigned byte stops the conversion instead of becoming U+FFFD, so
  // that its offset is known.
  ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
}

LegacyCodec::~LegacyCodec() {
  ucnv_close(converter_);
}

std::size_t LegacyCodec::Decode(std::string_view bytes, char16_t* out) const {
  // Each byte stands alone in these encodings, so no state carries over from
  // one call to the next.
  ucnv_resetToUnicode(converter_);
  const char* source = bytes.data();
  UChar* target = reinterpret_cast<UChar*>(out);
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(converter_, &target, target + bytes.size(), &source, source + bytes.size(),
                 nullptr, /*flush=*/true, &status);
  const std::size_t decoded = static_cast<std::size_t>(target - reinterpret_cast<UChar*>(out));
  const bool ibm = encoding_ == Encoding::kIbm866;
  for (std::size_t i = 0; i < decoded; ++i) {
    if (ibm) out[i] = UndoIbmControlSwap(out[i]);
    if (!IsText(out[i])) return i;
  }
  return decoded;  // all bytes, or the unassigned one that stopped ICU
}

}  // namespace glossomat::textfile
