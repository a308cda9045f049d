// Character classes of the analysis. A class is a set of UTF-16 code units
// tested by plain comparison of values: no locale, no Unicode categories.
#pragma once

namespace glossomat {

// Letter range: "A" .. "я", plus small ё, less the signs that lie inside it.
// What stays counts as a letter and joins words: the Latin letters, the
// Latin-1 letters and the soft hyphen, Latin Extended, IPA, the combining
// accents, Greek and Cyrillic.
inline constexpr char16_t kLetterFirst = u'\u0041';  // A
inline constexpr char16_t kLetterLast = u'\u044F';   // я
// The signs inside the letter range: they are other characters and end words.
inline constexpr char16_t kAsciiSignsFirst = u'\u005B';   // [
inline constexpr char16_t kAsciiSignsLast = u'\u0060';    // the grave accent
inline constexpr char16_t kLatin1SignsFirst = u'\u007B';  // {
inline constexpr char16_t kLatin1SignsLast = u'\u00BF';   // ¿ (DEL, C1, no-break space, « » ...)
inline constexpr char16_t kSoftHyphen = u'\u00AD';        // stays inside words
inline constexpr char16_t kMultiplicationSign = u'\u00D7';  // ×
inline constexpr char16_t kDivisionSign = u'\u00F7';        // ÷
// Latin range: "A" .. "Z" and "a" .. "z".
inline constexpr char16_t kLatinCapitalFirst = u'\u0041';  // A
inline constexpr char16_t kLatinCapitalLast = u'\u005A';   // Z
inline constexpr char16_t kLatinSmallFirst = u'\u0061';    // a
inline constexpr char16_t kLatinSmallLast = u'\u007A';     // z
// Russian range: the 64 letters А .. я, plus Ё and ё.
inline constexpr char16_t kRussianFirst = u'\u0410';  // А
inline constexpr char16_t kRussianLast = u'\u044F';   // я
inline constexpr char16_t kCapitalYo = u'\u0401';     // Ё
inline constexpr char16_t kSmallYo = u'\u0451';       // ё
// Digit range: "0" .. "9".
inline constexpr char16_t kDigitFirst = u'\u0030';  // 0
inline constexpr char16_t kDigitLast = u'\u0039';   // 9
inline constexpr char16_t kSpace = u'\u0020';       // the plain space only
inline constexpr char16_t kComma = u'\u002C';       // ,
inline constexpr char16_t kFullStop = u'\u002E';    // .

constexpr bool IsSignInLetterRange(char16_t c) {
  return (c >= kAsciiSignsFirst && c <= kAsciiSignsLast) ||
         (c >= kLatin1SignsFirst && c <= kLatin1SignsLast && c != kSoftHyphen) ||
         c == kMultiplicationSign || c == kDivisionSign;
}
constexpr bool IsLetter(char16_t c) {
  return ((c >= kLetterFirst && c <= kLetterLast) || c == kSmallYo) && !IsSignInLetterRange(c);
}
constexpr bool IsLatin(char16_t c) {
  return (c >= kLatinCapitalFirst && c <= kLatinCapitalLast) ||
         (c >= kLatinSmallFirst && c <= kLatinSmallLast);
}
constexpr bool IsRussian(char16_t c) {
  return (c >= kRussianFirst && c <= kRussianLast) || c == kCapitalYo || c == kSmallYo;
}
// а е ё и о у ы э ю я, either case: the syllables of a Russian word, and
// what a Russian word of two letters or more is rarely without.
constexpr bool IsRussianVowel(char16_t c) {
  switch (c) {
    case u'а':
    case u'е':
    case u'ё':
    case u'и':
    case u'о':
    case u'у':
    case u'ы':
    case u'э':
    case u'ю':
    case u'я':
    case u'А':
    case u'Е':
    case u'Ё':
    case u'И':
    case u'О':
    case u'У':
    case u'Ы':
    case u'Э':
    case u'Ю':
    case u'Я':
      return true;
    default:
      return false;
  }
}
constexpr bool IsDigit(char16_t c) {
  return c >= kDigitFirst && c <= kDigitLast;
}
constexpr bool IsSpace(char16_t c) {
  return c == kSpace;
}
constexpr bool IsComma(char16_t c) {
  return c == kComma;
}
constexpr bool IsFullStop(char16_t c) {
  return c == kFullStop;
}

}  // namespace glossomat
