// The phrases and repetitions of the «Подробный анализ» window's text, made
// off the GUI thread once the window has its words: the phrases of two and
// of three words ordered by count, and the repetitions within the default
// span.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "glossomat/phrases/phrase_table.h"
#include "glossomat/phrases/repeat_finder.h"

struct DetailPhrases {
  // [0]: of two words, [1]: of three; each by count, highest first.
  std::array<glossomat::phrases::PhraseTable, 2> phrases;
  std::vector<glossomat::phrases::RepeatGroup> repeats;
  int span = glossomat::phrases::kDefaultRepeatSpan;  // the repetitions' span

  const glossomat::phrases::PhraseTable& Phrases(int words) const {
    return phrases[static_cast<std::size_t>(words - glossomat::phrases::kFewestPhraseWords)];
  }
};

// Each on a thread of its own: the three passes read the text and nothing
// else. `progress` is called with 0 .. 100 as they advance, from any of
// their threads, one call at a time; `stopped` (when given) between the
// slices each pass reads, from any of them, to end the work early by
// DetailWorkStopped (detail_analysis.h).
DetailPhrases BuildDetailPhrases(
    std::u16string_view text, const std::function<void(int)>& progress = [](int) {},
    const std::function<bool()>& stopped = nullptr);

// The repetitions within `span` words, with the built-in stop words; by the
// keys' words (lemmas) when given.
std::vector<glossomat::phrases::RepeatGroup> DetailRepeats(
    std::u16string_view text, int span, glossomat::phrases::WordKeys* keys = nullptr);

// A line of context for a group: from a little before its first occurrence
// to a little after its last, line breaks and tabs as spaces, at most
// `width` characters (cut in the middle with «…» when longer); no cut
// falls inside a word.
QString RepeatContext(const QString& text, const glossomat::phrases::RepeatGroup& group, int width);
