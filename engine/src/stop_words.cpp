#include "glossomat/stop_words.h"

#include <algorithm>
#include <cstdint>

namespace glossomat {
namespace {

// A word of at most three code units packed into one number, so that the
// test is a few integer comparisons instead of string compares.
constexpr std::uint64_t PackShortWord(std::u16string_view word) {
  std::uint64_t key = word.size();
  for (char16_t c : word) key = (key << 16) | c;
  return key;
}

constexpr std::size_t kLongestStopWord = 3;

// Sorted, so that a lookup is a binary search: short words are frequent.
constexpr std::array<std::uint64_t, kStopWords.size()> PackStopWords() {
  std::array<std::uint64_t, kStopWords.size()> keys{};
  for (std::size_t i = 0; i < kStopWords.size(); ++i) keys[i] = PackShortWord(kStopWords[i]);
  std::sort(keys.begin(), keys.end());
  return keys;
}

constexpr auto kStopWordKeys = PackStopWords();
static_assert(std::all_of(kStopWords.begin(), kStopWords.end(), [](std::u16string_view word) {
  return word.size() <= kLongestStopWord;
}));

}  // namespace

bool IsStopWord(std::u16string_view foldedWord) {
  if (foldedWord.size() > kLongestStopWord) return false;
  const std::uint64_t key = PackShortWord(foldedWord);
  return std::binary_search(kStopWordKeys.begin(), kStopWordKeys.end(), key);
}

}  // namespace glossomat
