#include "unit_kinds.h"

#include <unicode/uchar.h>
#include <unicode/ucpmap.h>

#include <algorithm>

#include "glossomat/engine/char_classes.h"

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

// The kinds of a value of the Sentence_Break property.
std::uint8_t SentenceKindsOf(std::int32_t sentenceBreak) {
  switch (sentenceBreak) {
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

std::uint8_t SentenceKinds(UChar32 codePoint) {
  return SentenceKindsOf(u_getIntPropertyValue(codePoint, UCHAR_SENTENCE_BREAK));
}

constexpr bool IsSurrogate(std::uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

UnitKinds MakeKinds() {
  UnitKinds kinds{};
  // Letters and vowels lie below U+0460: the units past it are left alone.
  for (std::uint32_t unit = 0; unit < 0x460; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    std::uint8_t kind = 0;
    if (IsLetter(c)) kind |= kLetter;
    if (IsRussianVowel(c)) kind |= kRussianVowel;
    if (IsLatinVowel(c)) kind |= kLatinVowel;
    if (IsLatin(c) && !IsLatinVowel(c) && c != u'l' && c != u'L') kind |= kLatinConsonantNotL;
    kinds[unit] = kind;
  }
  static_assert(kLetterLast < 0x460 && kSmallYo < 0x460);
  std::fill(kinds.begin() + 0xD800, kinds.begin() + 0xDC00, kHighSurrogate);
  // The sentence rules' kinds by the property's ranges of one value, a few
  // thousand in the Basic Multilingual Plane: asked unit by unit, the table
  // took a program's start a few milliseconds.
  UErrorCode status = U_ZERO_ERROR;
  const UCPMap* sentenceBreaks = u_getIntPropertyMap(UCHAR_SENTENCE_BREAK, &status);
  UChar32 start = 0;
  while (U_SUCCESS(status) && start < 0x10000) {
    std::uint32_t value = 0;
    const UChar32 end =
        ucpmap_getRange(sentenceBreaks, start, UCPMAP_RANGE_NORMAL, 0, nullptr, nullptr, &value);
    if (end < start) break;
    const std::uint8_t kind = SentenceKindsOf(static_cast<std::int32_t>(value));
    const auto last = static_cast<std::uint32_t>(std::min<UChar32>(end, 0xFFFF));
    for (auto unit = static_cast<std::uint32_t>(start); kind != 0 && unit <= last; ++unit) {
      if (!IsSurrogate(unit)) kinds[unit] |= kind;
    }
    start = end + 1;
  }
  if (U_FAILURE(status) || start < 0x10000) {
    for (std::uint32_t unit = 0; unit < kinds.size(); ++unit) {
      if (!IsSurrogate(unit)) kinds[unit] |= SentenceKinds(static_cast<UChar32>(unit));
    }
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
