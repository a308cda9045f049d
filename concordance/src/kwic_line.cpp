/*
 * Builds one line of a concordance: a word of the text with up to a given number of characters on
 * either side. KwicLineOf walks outwards from the word, and UnitsBefore and UnitsAt tell it how
 * many UTF-16 units each step takes, so that CR LF and a surrogate pair count as one character and
 * are not cut in two. The two sides then pass through Shown, which makes them fit for a single
 * line.
 */
#include "glossomat/concordance/kwic_line.h"

#include "glossomat/base/crlf_form.h"

namespace glossomat::concordance {
namespace {

constexpr char16_t kTab = u'\t';
constexpr char16_t kFirstPrintable = u' ';
constexpr char16_t kDelete = u'\u007F';

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The units of the one character that ends just before `end`.
std::size_t UnitsBefore(std::u16string_view text, std::size_t end) {
  // `end` must be at least 1. At 1 there is no room for a pair, so the step is 1 and the caller's
  // subtraction stops at 0.
  if (end >= 2) {
    const char16_t last = text[end - 1];
    const char16_t before = text[end - 2];
    if ((last == kLf && before == kCr) || (IsLowSurrogate(last) && IsHighSurrogate(before))) {
      return 2;
    }
  }
  return 1;
}

// The units of the one character that starts at `start`.
std::size_t UnitsAt(std::u16string_view text, std::size_t start) {
  if (start + 1 < text.size()) {
    const char16_t first = text[start];
    const char16_t next = text[start + 1];
    if ((first == kCr && next == kLf) || (IsHighSurrogate(first) && IsLowSurrogate(next))) {
      return 2;
    }
  }
  return 1;
}

// Each line break becomes one sign and each control character a space, so CR LF followed by a tab
// comes out as two units, not three.
std::u16string Shown(std::u16string_view part) {
  std::u16string shown;
  shown.reserve(part.size());
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char16_t c = part[i];
    if (c == kCr || c == kLf) {
      shown.push_back(kLineBreakSign);
      if (c == kCr && i + 1 < part.size() && part[i + 1] == kLf) ++i;
    } else if (c == kTab || c < kFirstPrintable || c == kDelete) {
      shown.push_back(u' ');
    } else {
      shown.push_back(c);
    }
  }
  return shown;
}

}  // namespace

KwicLine KwicLineOf(std::u16string_view text, const TextWord& word, int width) {
  const auto keyStart = static_cast<std::size_t>(word.start);
  const std::size_t keyEnd = keyStart + static_cast<std::size_t>(word.length);
  std::size_t leftStart = keyStart;
  // Counts characters, not units: with a width of 2, "a" and CR LF before the word move leftStart
  // back by three.
  for (int shown = 0; shown < width && leftStart > 0; ++shown) {
    leftStart -= UnitsBefore(text, leftStart);
  }
  std::size_t rightEnd = keyEnd;
  for (int shown = 0; shown < width && rightEnd < text.size(); ++shown) {
    rightEnd += UnitsAt(text, rightEnd);
  }
  KwicLine line;
  line.left = Shown(text.substr(leftStart, keyStart - leftStart));
  // The key is copied unit for unit, without Shown.
  line.key = std::u16string(text.substr(keyStart, keyEnd - keyStart));
  line.right = Shown(text.substr(keyEnd, rightEnd - keyEnd));
  line.offset = word.start;
  return line;
}

}  // namespace glossomat::concordance
