#include "legacy_codec.h"

#include <unicode/ucnv.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "glossomat/base/crlf_form.h"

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

using Converter = std::unique_ptr<UConverter, void (*)(UConverter*)>;

Converter OpenConverter(Encoding encoding) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(IcuName(encoding), &status), ucnv_close);
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("ICU has no converter for ") + IcuName(encoding) + ": " +
                             u_errorName(status));
  }
  // An unassigned byte stops the conversion instead of becoming U+FFFD.
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  return converter;
}

// The one code unit ICU gives `byte`, or 0 when it gives none (or two).
char16_t UnitOf(UConverter* converter, unsigned char byte) {
  ucnv_resetToUnicode(converter);
  const char in = static_cast<char>(byte);
  const char* source = &in;
  UChar out[2] = {0, 0};
  UChar* target = out;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(converter, &target, out + 2, &source, &in + 1, nullptr, /*flush=*/true, &status);
  return U_SUCCESS(status) && target == out + 1 ? static_cast<char16_t>(out[0]) : u'\0';
}

}  // namespace

LegacyCodec::LegacyCodec(Encoding encoding) : encoding_(encoding) {
  // Each byte stands alone in these encodings, so a table of the 256 says
  // all the converter would: asking it once per byte of a text costs ten
  // times as much.
  const Converter converter = OpenConverter(encoding);
  for (unsigned byte = 0; byte < units_.size(); ++byte) {
    char16_t unit = UnitOf(converter.get(), static_cast<unsigned char>(byte));
    if (encoding == Encoding::kIbm866) unit = UndoIbmControlSwap(unit);
    units_[byte] = IsText(unit) ? unit : u'\0';
  }
}

std::size_t LegacyCodec::TextPrefix(std::string_view bytes) const {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (units_[static_cast<unsigned char>(bytes[i])] == u'\0') return i;
  }
  return bytes.size();
}

std::size_t LegacyCodec::Decode(std::string_view bytes, char16_t* out) const {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char16_t unit = units_[static_cast<unsigned char>(bytes[i])];
    if (unit == u'\0') return i;
    out[i] = unit;
  }
  return bytes.size();
}

LegacyCodec::TextRun LegacyCodec::DecodeToText(std::string_view bytes, char16_t* out,
                                               bool& afterCr) const {
  char16_t* next = out;
  bool lastWasCr = afterCr;
  std::size_t i = 0;
  for (; i < bytes.size(); ++i) {
    const char16_t unit = units_[static_cast<unsigned char>(bytes[i])];
    // Every unit up to CR is either not text or a control needing a look.
    if (unit > u'\r') {
      *next++ = unit;
      lastWasCr = false;
      continue;
    }
    if (unit == u'\0') break;
    next = PutInCrLfForm(unit, lastWasCr, next);  // a line break, tab, VT or FF
  }
  afterCr = lastWasCr;
  return {i, static_cast<std::size_t>(next - out)};
}

}  // namespace glossomat::textfile
