// What lies between two words, worked out a unit at a time as a text's
// units between words go by (see WordGap), for the words a pass streams.
#pragma once

#include "glossomat/engine/word_stream.h"

namespace glossomat::detail {

struct WordGapState {
  WordGap gap = WordGap::kParagraph;  // the text's start opens a paragraph
  bool blankLine = false;             // a line break came, and only blanks since
  bool afterCr = false;

  // Adds the units [from, to), none of them a letter.
  void See(const char16_t* from, const char16_t* to) {
    for (; from < to; ++from) {
      const char16_t c = *from;
      if (c == u' ' || c == u'\u00A0' || c == u'\t') {
        afterCr = false;
        continue;
      }
      const bool lfOfCrLf = c == u'\n' && afterCr;
      afterCr = c == u'\r';
      if (lfOfCrLf) continue;
      WordGap seen = WordGap::kOther;
      if (c == u'\r' || c == u'\n') {
        // A second line break with only blanks since the first: an empty line.
        if (blankLine) seen = WordGap::kParagraph;
        blankLine = true;
      } else {
        blankLine = false;
      }
      if (seen > gap) gap = seen;
    }
  }
  // The gap before a word that starts here; the next starts afresh.
  WordGap Take() {
    const WordGap taken = gap;
    *this = {WordGap::kBlank, false, false};
    return taken;
  }
};

}  // namespace glossomat::detail
