// The words of a text as the figures cut them (runs of letters, folded as
// the analysis folds them), given a part at a time, each with its offset
// and what lies between it and the word before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "glossomat/base/crlf_form.h"
#include "glossomat/engine/case_folding.h"
#include "glossomat/engine/char_classes.h"

namespace glossomat::phrases {

// What lies between a word and the word before it, from the least to the
// most separating.
enum class Gap : std::uint8_t {
  // Spaces, no-break spaces and tabs only: the two may be one phrase.
  kWhite,
  // Anything else, a line break among them. A line break always ends a
  // sentence (the sentences of the detail window, cut by ICU's rules), so
  // two words with one between them are never one phrase.
  kOther,
  // An empty line (nothing but spaces, no-break spaces and tabs on it), or
  // the start of the text: a new paragraph.
  kParagraph,
};

struct TextWord {
  std::int64_t offset;         // of its first code unit in the whole text
  std::u16string_view folded;  // valid while the word is visited
  Gap gap;                     // before it
};

inline constexpr char16_t kTab = u'\t';
inline constexpr char16_t kNoBreakSpace = u'\u00A0';

// Spaces that keep two words together in a phrase; a line break is white
// space too, but it ends the sentence.
constexpr bool IsBlank(char16_t c) {
  return c == kSpace || c == kNoBreakSpace || c == kTab;
}

namespace detail {

// What each code unit is to the cut, looked up rather than worked out: the
// letter test alone is several comparisons a unit.
enum UnitKind : std::uint8_t { kOtherUnit, kLetterUnit, kBlankUnit, kLineBreakUnit };

struct UnitKinds {
  std::uint8_t of[0x10000];
};

constexpr UnitKinds MakeUnitKinds() {
  UnitKinds kinds{};
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const auto unit = static_cast<char16_t>(c);
    kinds.of[c] = IsLetter(unit)               ? kLetterUnit
                  : IsBlank(unit)              ? kBlankUnit
                  : unit == kCr || unit == kLf ? kLineBreakUnit
                                               : kOtherUnit;
  }
  return kinds;
}

inline constexpr UnitKinds kUnitKinds = MakeUnitKinds();

}  // namespace detail

class TextWords {
 public:
  // Calls `visit(const TextWord&)` for each word the part ends; a word
  // still open at its end goes on into the next part.
  template <typename Visit>
  void Feed(std::u16string_view part, Visit&& visit) {
    const auto& kinds = detail::kUnitKinds.of;
    const char16_t* const begin = part.data();
    const char16_t* const end = begin + part.size();
    const char16_t* at = begin;
    // A word the last part ended in ends here unless a letter goes on.
    if (!word_.empty() && at < end && kinds[*at] != detail::kLetterUnit) EndWord(visit);
    while (at < end) {
      if (kinds[*at] == detail::kLetterUnit) {
        if (word_.empty()) StartWord(offset_ + (at - begin));
        // The run of letters at once, folded as it is copied.
        const char16_t* const run = at;
        while (at < end && kinds[*at] == detail::kLetterUnit) ++at;
        const std::size_t held = word_.size();
        word_.resize(held + static_cast<std::size_t>(at - run));
        char16_t* out = word_.data() + held;
        for (const char16_t* c = run; c < at; ++c) *out++ = FoldRuEn(*c);
        if (at == end) break;  // the word may go on in the next part
        EndWord(visit);
      }
      for (; at < end; ++at) {
        const std::uint8_t kind = kinds[*at];
        if (kind == detail::kLetterUnit) break;
        if (kind == detail::kBlankUnit) {
          afterCr_ = false;
        } else {
          Between(*at);
        }
      }
    }
    offset_ += static_cast<std::int64_t>(part.size());
  }
  // Ends the text: visits its last word, if a letter ends it.
  template <typename Visit>
  void Finish(Visit&& visit) {
    if (!word_.empty()) EndWord(visit);
  }

 private:
  void StartWord(std::int64_t offset) {
    start_ = offset;
    wordGap_ = gap_;
    gap_ = Gap::kWhite;
    blankLine_ = false;
    afterCr_ = false;
  }
  template <typename Visit>
  void EndWord(Visit& visit) {
    visit(TextWord{start_, word_, wordGap_});
    word_.clear();
  }
  void Separate(Gap gap) {
    if (gap > gap_) gap_ = gap;
  }
  void Between(char16_t c) {
    const bool lfOfCrLf = c == kLf && afterCr_;
    afterCr_ = c == kCr;
    if (lfOfCrLf) return;
    if (c == kCr || c == kLf) {
      // A second line break with only blanks since the first: an empty line.
      Separate(blankLine_ ? Gap::kParagraph : Gap::kOther);
      blankLine_ = true;
    } else if (!IsBlank(c)) {
      Separate(Gap::kOther);
      blankLine_ = false;
    }
  }

  std::u16string word_;  // folded, so far
  std::int64_t offset_ = 0;
  std::int64_t start_ = 0;
  Gap gap_ = Gap::kParagraph;  // since the last word; the text's start opens one
  Gap wordGap_ = Gap::kParagraph;
  bool blankLine_ = false;  // a line break came, and only blanks since
  bool afterCr_ = false;
};

}  // namespace glossomat::phrases
