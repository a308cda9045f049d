// Finds the repetitions of a text from its words as the analysis streams
// them (glossomat/engine/word_stream.h), numbered (word_numbers.h), with the
// same rule as RepeatFinder: the last words are compared as numbers, and
// nothing is cut or folded again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "glossomat/phrases/repeat_finder.h"
#include "glossomat/phrases/word_numbers.h"

namespace glossomat::phrases {

class StreamedRepeats {
 public:
  // `span` is 2 .. 50.
  explicit StreamedRepeats(int span);
  StreamedRepeats(const StreamedRepeats&) = delete;
  StreamedRepeats& operator=(const StreamedRepeats&) = delete;

  void Take(const NumberedWord* words, std::size_t count);
  // The words as streamed, their units at hand: on the thread that
  // streams, with no WordNumbers needed.
  void Take(const StreamedWord* words, std::size_t count);
  // Ends the text: its groups in order of their first occurrence; `words`
  // numbered the words taken as NumberedWord (null if all came streamed).
  std::vector<RepeatGroup> Finish(const WordNumbers* words);

 private:
  void TakeOne(const NumberedWord& word, const char16_t* text);

  // One of the last words, as RepeatFinder keeps it.
  struct Kept {
    std::uint32_t number = 0;
    std::int64_t index = -1;
    std::int64_t offset = 0;
    std::int64_t length = 0;
    std::int64_t group = -1;
    bool candidate = false;
  };
  static constexpr std::size_t kRing = 64;
  static_assert(kRing > kMostRepeatSpan);

  int span_;
  std::array<Kept, kRing> ring_;
  // Their numbers, kNoNumber for a word that cannot repeat: what the look
  // back reads, in one or two cache lines.
  static constexpr std::uint32_t kNoNumber = ~std::uint32_t{0};
  std::array<std::uint32_t, kRing> ringNumbers_ = MakeEmptyRing();
  static constexpr std::array<std::uint32_t, kRing> MakeEmptyRing() {
    std::array<std::uint32_t, kRing> ring{};
    ring.fill(kNoNumber);
    return ring;
  }
  std::int64_t count_ = 0;
  std::int64_t paragraphStart_ = 0;
  std::vector<RepeatGroup> groups_;  // their words filled in by Finish
  std::vector<std::uint32_t> groupWords_;
};

}  // namespace glossomat::phrases
