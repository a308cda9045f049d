// UTF-8 of the UTF-16 the engine works in, as the window's copies give it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace glossomat::cli {

// The surrogate ranges of UTF-16: a high surrogate followed by a low one is
// one code point past U+FFFF.
inline constexpr char16_t kHighSurrogateFirst = 0xD800;
inline constexpr char16_t kHighSurrogateLast = 0xDBFF;
inline constexpr char16_t kLowSurrogateFirst = 0xDC00;
inline constexpr char16_t kLowSurrogateLast = 0xDFFF;
inline constexpr char32_t kFirstPastBmp = 0x10000;

constexpr bool IsHighSurrogate(char16_t unit) {
  return unit >= kHighSurrogateFirst && unit <= kHighSurrogateLast;
}
constexpr bool IsLowSurrogate(char16_t unit) {
  return unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast;
}

// The code point that starts at text[at], moving `at` past it. Words hold no
// surrogates; a lone one becomes "?", as in the window's copies, which Qt
// encodes.
constexpr char32_t NextCodePoint(std::u16string_view text, std::size_t& at) {
  const char16_t unit = text[at++];
  if (!IsHighSurrogate(unit) && !IsLowSurrogate(unit)) return unit;
  if (IsHighSurrogate(unit) && at < text.size() && IsLowSurrogate(text[at])) {
    return kFirstPastBmp + ((char32_t{unit} - kHighSurrogateFirst) << 10) +
           (char32_t{text[at++]} - kLowSurrogateFirst);
  }
  return U'?';
}

// UTF-8 of a UTF-16 text; an unpaired surrogate becomes "?", as Qt gives it.
std::string Utf8Of(std::u16string_view text);

}  // namespace glossomat::cli
