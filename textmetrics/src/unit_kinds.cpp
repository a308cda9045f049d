#include "unit_kinds.h"

#include <unicode/uchar.h>

#include "glossomat/char_classes.h"

namespace glossomat::textmetrics::detail {
namespace {

constexpr bool IsLatinVowel(char16_t c) {
  switch (c) {
    case u'a':
    case u'e':
    case u'i':
    case u'o':
    case u'u':
    case u'y':
    case u'A':
    case u'E':
    case u'I':
    case u'O':
    case u'U':
    case u'Y':
      return true;
    default:
      return false;
  }
}

std::uint8_t SentenceKinds(UChar32 codePoint) {
  switch (u_getIntPropertyValue(codePoint, UCHAR_SENTENCE_BREAK)) {
    case U_SB_ATERM:
    case U_SB_STERM:
      return kTerminator;
    case U_SB_CR:
    case U_SB_LF:
    case U_SB_SEP:
      return kParagraphEnd;
    case U_SB_UPPER:
    case U_SB_LOWER:
    case U_SB_OLETTER:
      return kSentenceLetter;
    default:
      return 0;
  }
}

UnitKinds MakeKinds() {
  UnitKinds kinds{};
  for (std::uint32_t unit = 0; unit < kinds.size(); ++unit) {
    const auto c = static_cast<char16_t>(unit);
    std::uint8_t kind = 0;
    if (IsLetter(c)) kind |= kLetter;
    if (IsRussianVowel(c)) kind |= kRussianVowel;
    if (IsLatinVowel(c)) kind |= kLatinVowel;
    if (IsLatin(c) && !IsLatinVowel(c) && c != u'l' && c != u'L') kind |= kLatinConsonantNotL;
    if (c >= 0xD800 && c <= 0xDBFF) {
      kind |= kHighSurrogate;
    } else if (c < 0xDC00 || c > 0xDFFF) {
      kind |= SentenceKinds(static_cast<UChar32>(c));
    }
    kinds[unit] = kind;
  }
  return kinds;
}

}  // namespace

const UnitKinds& Kinds() {
  static const UnitKinds kinds = MakeKinds();
  return kinds;
}

std::uint8_t SupplementaryKinds(char32_t codePoint) {
  return SentenceKinds(static_cast<UChar32>(codePoint));
}

}  // namespace glossomat::textmetrics::detail
