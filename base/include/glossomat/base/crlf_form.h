// Line breaks as the program holds text: an LF, a CR LF and a lone CR that
// come in all become the pair CR LF, the one form of line break the figures
// and the line rule (line_count.h) know. Whatever brings text in (decoding a
// file, the editor taking a paste) puts it in this form with PutInCrLfForm.
#pragma once

namespace glossomat {

inline constexpr char16_t kCr = u'\r';
inline constexpr char16_t kLf = u'\n';

// Puts one incoming code unit in CR LF form at `out`, which has room for two,
// and returns past what it wrote: a CR or an LF becomes CR LF, but for the LF
// of a CR LF, whose CR has already made the break; any other unit stays as it
// is. `afterCr` says whether the unit before was a CR and is brought up to
// date, so that a CR LF split between two parts of a text is still one break.
constexpr char16_t* PutInCrLfForm(char16_t unit, bool& afterCr, char16_t* out) {
  const bool lfOfCrLf = unit == kLf && afterCr;
  afterCr = unit == kCr;
  if (lfOfCrLf) return out;
  if (unit == kCr || unit == kLf) {
    out[0] = kCr;
    out[1] = kLf;
    return out + 2;
  }
  out[0] = unit;
  return out + 1;
}

}  // namespace glossomat
