// The words of a text as the analysis counts them, handed on in text order
// while it counts: for phrases and repetitions, which would otherwise cut
// and fold every word a second time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glossomat {

// What lies between a word and the word before it, from the least to the
// most separating.
enum class WordGap : std::uint8_t {
  // Spaces, no-break spaces and tabs only.
  kBlank,
  // Anything else, a line break among them.
  kOther,
  // An empty line (nothing but spaces, no-break spaces and tabs on it), or
  // the start of the text.
  kParagraph,
};

struct StreamedWord {
  // A number the same for every occurrence of the word in one stream,
  // below 2^30, and few: about one for each distinct word.
  std::uint32_t item;
  std::uint32_t length;  // in code units
  std::int64_t offset;   // of its first code unit in the text
  const char16_t* text;  // its folded units, valid during Take
  WordGap gap;           // before it
  bool stopWord;
  bool first;  // the word's first occurrence in the stream
};

class WordStream {
 public:
  virtual ~WordStream() = default;
  // The next `count` words, in text order, one call at a time (a text
  // read in blocks calls from any of its threads, never two at once).
  virtual void Take(const StreamedWord* words, std::size_t count) = 0;
};

}  // namespace glossomat
