#pragma once

#include <cstdint>
#include <string_view>

namespace glossomat::textmetrics {

// The counts a word processor shows beside a text: characters with spaces
// (every code unit but CR and LF), characters without spaces (the code units
// that are not Unicode White_Space), and paragraphs (maximal runs of lines
// that are not blank; a blank line holds only white space). Lines end at CR,
// LF or CR LF.
struct EditorCounts {
  std::int64_t chars = 0;
  std::int64_t charsWithoutSpaces = 0;
  std::int64_t paragraphs = 0;

  friend bool operator==(const EditorCounts&, const EditorCounts&) = default;
};

// Unicode's White_Space: tab, LF, VT, FF, CR, space, U+0085, the no-break
// space, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
constexpr bool IsWhiteSpace(char16_t unit) {
  if (unit > u' ' && unit < u'\u0085') return false;  // most of any text
  return unit == u' ' || (unit >= u'\t' && unit <= u'\r') || unit == u'\u0085' ||
         unit == u'\u00A0' || unit == u'\u1680' || (unit >= u'\u2000' && unit <= u'\u200A') ||
         unit == u'\u2028' || unit == u'\u2029' || unit == u'\u202F' || unit == u'\u205F' ||
         unit == u'\u3000';
}

// Counts a text given whole or in parts cut anywhere (inside a CR LF too).
class EditorCountScan {
 public:
  void Feed(std::u16string_view part);
  const EditorCounts& Counts() const { return counts_; }

 private:
  EditorCounts counts_;
  bool afterCr_ = false;      // the last unit was a CR: an LF now ends no line
  bool lineHasText_ = false;  // the current line has a unit that is not white
  bool inParagraph_ = false;  // a line with text came since the last blank one
};

}  // namespace glossomat::textmetrics
