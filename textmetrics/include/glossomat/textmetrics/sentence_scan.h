#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/textmetrics/language.h"

namespace glossomat::textmetrics {

// What one pass over a text finds for the metrics: its sentences as each
// language's rules cut them, the syllables of its words, and a word
// processor's character and paragraph counts. Counts of
// several texts add up.
struct ScanCounts {
  std::int64_t sentencesRussian = 0;
  std::int64_t sentencesEnglish = 0;
  std::int64_t syllables = 0;
  std::int64_t words = 0;  // as the analysis counts them, stop words included
  // A word processor's counts (see EditorCounts).
  std::int64_t editorChars = 0;
  std::int64_t editorCharsWithoutSpaces = 0;
  std::int64_t paragraphs = 0;

  std::int64_t Sentences(Language language) const {
    return language == Language::kRussian   ? sentencesRussian
           : language == Language::kEnglish ? sentencesEnglish
                                            : 0;
  }
  ScanCounts& operator+=(const ScanCounts& other);
  friend bool operator==(const ScanCounts&, const ScanCounts&) = default;
};

// Counts the sentences and syllables of a text given whole or in parts (cut
// anywhere, even inside a CR LF or a surrogate pair).
//
// Sentences are the segments between the boundaries of ICU's sentence break
// iterator for "ru@ss=standard" and for "en@ss=standard" (so that "Mr. Smith"
// stays whole in English) that hold at least one letter. Both are counted,
// because a text's language is known only once all of it is read.
//
// The iterator would read every code unit; it is run only on a short window
// around each sentence terminator ("." "!" "?" and the like), from a few
// units before it (which the abbreviation lists look back at) to the first
// letter or line break after it (which decides the rules that follow a
// terminator), and gives the same boundaries there as over the whole text.
// Line breaks always end a sentence, and nothing else can, so they are
// counted here without it.
class SentenceScan {
 public:
  // With `keepSentenceLengths`, the words of each sentence are kept too.
  explicit SentenceScan(bool keepSentenceLengths = false);
  ~SentenceScan();
  SentenceScan(const SentenceScan&) = delete;
  SentenceScan& operator=(const SentenceScan&) = delete;

  void Feed(std::u16string_view part);
  // Ends the text; call once, after the last Feed.
  ScanCounts Finish();
  // After Finish, with lengths kept: the words of each sentence of the
  // language's rules, in order (a word counts in the sentence it starts in).
  std::vector<std::int32_t> SentenceLengths(Language language) const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The counts of a whole text at once.
ScanCounts ScanText(std::u16string_view text);

}  // namespace glossomat::textmetrics
