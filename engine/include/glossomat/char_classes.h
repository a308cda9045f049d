// Character classes of the analysis. A class is a set of UTF-16 code units
// tested by plain comparison of values: no locale, no Unicode categories.
#pragma once

namespace glossomat {

// Letter range: "A" .. "я", plus small ё. Everything inside counts as a letter
// and joins words, including the ASCII signs [ \ ] ^ _ ` { | } ~, Latin-1
// signs such as the no-break space and the guillemets, and combining accents.
inline constexpr char16_t kLetterFirst = u'\u0041';  // A
inline constexpr char16_t kLetterLast = u'\u044F';   // я
// Latin range: "A" .. "z", with [ \ ] ^ _ and the grave accent between.
inline constexpr char16_t kLatinFirst = u'\u0041';  // A
inline constexpr char16_t kLatinLast = u'\u007A';   // z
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

constexpr bool IsLetter(char16_t c) {
  return (c >= kLetterFirst && c <= kLetterLast) || c == kSmallYo;
}
constexpr bool IsLatin(char16_t c) {
  return c >= kLatinFirst && c <= kLatinLast;
}
constexpr bool IsRussian(char16_t c) {
  return (c >= kRussianFirst && c <= kRussianLast) || c == kCapitalYo || c == kSmallYo;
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
