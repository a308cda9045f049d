#include "glossomat/engine/stop_words.h"

#include <algorithm>
#include <cstdint>

namespace glossomat {
namespace {

// Every stop word is one to three small Russian letters а..я, so a word of
// that shape reads as a number of 5 bits per letter, and the stop words are
// bits in one small table per length: the test costs no search.
constexpr char16_t kFirstLetter = u'а';
constexpr unsigned kLetterCount = 32;  // а..я
constexpr std::size_t kLongestStopWord = 3;

static_assert(std::all_of(kStopWords.begin(), kStopWords.end(), [](std::u16string_view word) {
  return !word.empty() && word.size() <= kLongestStopWord &&
         std::all_of(word.begin(), word.end(), [](char16_t c) {
           return c >= kFirstLetter && c < kFirstLetter + kLetterCount;
         });
}));

// Words of each length 1..3, as bit sets over their 5-bit-per-letter numbers.
struct StopWordBits {
  std::array<std::uint64_t, kLetterCount / 64 + 1> length1{};
  std::array<std::uint64_t, kLetterCount * kLetterCount / 64> length2{};
  std::array<std::uint64_t, kLetterCount * kLetterCount * kLetterCount / 64> length3{};

  constexpr std::uint64_t* Words(std::size_t length) {
    return length == 1 ? length1.data() : length == 2 ? length2.data() : length3.data();
  }
  constexpr const std::uint64_t* Words(std::size_t length) const {
    return length == 1 ? length1.data() : length == 2 ? length2.data() : length3.data();
  }
};

constexpr StopWordBits MakeStopWordBits() {
  StopWordBits bits;
  for (std::u16string_view word : kStopWords) {
    unsigned number = 0;
    for (char16_t c : word) number = number * kLetterCount + (c - kFirstLetter);
    bits.Words(word.size())[number / 64] |= std::uint64_t{1} << (number % 64);
  }
  return bits;
}

constexpr StopWordBits kStopWordBits = MakeStopWordBits();

}  // namespace

bool IsStopWord(std::u16string_view foldedWord) {
  const std::size_t length = foldedWord.size();
  if (length == 0 || length > kLongestStopWord) return false;
  unsigned number = 0;
  bool outside = false;
  for (char16_t c : foldedWord) {
    const unsigned letter = static_cast<unsigned>(c) - kFirstLetter;  // wraps below а
    outside |= letter >= kLetterCount;
    number = number * kLetterCount + (letter % kLetterCount);
  }
  if (outside) return false;
  return (kStopWordBits.Words(length)[number / 64] >> (number % 64)) & 1;
}

}  // namespace glossomat
