// One occurrence as a concordance line: up to `width` characters of text on
// each side of the key word, the key word as it stands in the text. The
// text's line breaks (CR LF, LF or CR) show as one sign ↵ each and count as
// one character; a tab or another control character shows as a space. A
// context is cut where its width ends, with no mark of its own added (a
// "…" in a line is the text's), never inside a surrogate pair or a CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "glossomat/concordance/text_words.h"

namespace glossomat::concordance {

inline constexpr char16_t kLineBreakSign = u'\u21B5';  // ↵
inline constexpr int kDefaultContext = 40;
inline constexpr int kMinContext = 1;
inline constexpr int kMaxContext = 1000;

struct KwicLine {
  std::u16string left, key, right;
  std::int32_t offset = 0;  // where the key starts, code units from the text's start

  bool operator==(const KwicLine&) const = default;
};

KwicLine KwicLineOf(std::u16string_view text, const TextWord& word, int width);

}  // namespace glossomat::concordance
