/*
 * Counts phrases of two or three neighbouring words, given as word numbers, and makes a
 * PhraseTable of them. Take moves a window over the words and passes the phrases that qualify to
 * Count, which keeps them as rows in phrases_, found through slots_. The work can be split into
 * shares: each counter reads the same words but counts only the phrases whose hash falls to it.
 * Join then merges the rows by first appearance, renumbers the words and leaves the counters
 * without phrases.
 */
#include "glossomat/phrases/streamed_phrases.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "glossomat/phrases/phrase_counter.h"

namespace glossomat::phrases {
namespace {

constexpr std::size_t kFewestSlots = 1024;

std::uint32_t HashOf(const std::uint32_t* numbers, int words) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL;
  for (int w = 0; w < words; ++w) h = (h ^ numbers[w]) * 0xBF58476D1CE4E5B9ULL;
  return static_cast<std::uint32_t>((h ^ (h >> 31)) >> 32);
}

}  // namespace

StreamedPhrases::StreamedPhrases(int words, std::size_t share, std::size_t shares)
    : words_(words), share_(share), shares_(shares) {
  if (words < kFewestPhraseWords || words > kMostPhraseWords) {
    throw std::invalid_argument("a phrase has 2 or 3 words");
  }
}

// When the work is shared, every counter must be given the whole stream from its start: count_ is
// a word's position in the text, and Join compares these positions between shares.
void StreamedPhrases::Take(const NumberedWord* words, std::size_t count) {
  for (const NumberedWord* at = words; at != words + count; ++at) {
    const NumberedWord& word = *at;
    // A ring of the latest words: word n lies at n % kMostPhraseWords, and once count_ has moved
    // on, the phrase begins at word count_ - words_.
    Kept& kept = kept_[count_ % kMostPhraseWords];
    ++count_;
    kept.number = word.number;
    kept.stopWord = word.stopWord;
    // Taken over all words, counted or not, so that Join can size an array by it.
    mostNumber_ = std::max(mostNumber_, word.number);
    // The number of words in a row parted by blanks only. For three-word phrases, "a b, c d e"
    // gives runs of 1, 2, 1, 2, 3, so only "c d e" is long enough.
    run_ = word.gap == WordGap::kBlank ? run_ + 1 : 1;
    if (run_ < words_ || kept.stopWord) continue;
    // A phrase may neither begin nor end with a stop word, but a three-word phrase may have one in
    // the middle.
    if (kept_[(count_ - words_) % kMostPhraseWords].stopWord) continue;
    std::uint32_t numbers[kMostPhraseWords];
    for (int w = 0; w < words_; ++w)
      numbers[w] = kept_[(count_ - words_ + w) % kMostPhraseWords].number;
    const std::uint32_t hash = HashOf(numbers, words_);
    // The share from the hash's low bits; the slots take its top ones.
    if (shares_ > 1 && (hash & 0xFFFF) * shares_ >> 16 != share_) continue;
    Count(numbers, hash);
  }
}

void StreamedPhrases::Count(const std::uint32_t* numbers, std::uint32_t hash) {
  // The first phrase finds no slots at all, so this call also sets shift_ before it is used below.
  if (2 * (phraseCount_ + 1) > slots_.size()) Grow();
  const std::size_t stride = Stride();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash >> shift_;; i = (i + 1) & mask) {
    const std::uint32_t slot = slots_[i];
    if (slot == 0) {
      std::uint32_t* const phrase = phrases_.Append(stride);
      for (int w = 0; w < words_; ++w) phrase[w] = numbers[w];
      phrase[words_] = 1;
      // The position of the phrase's first word, by which Join merges. Take has already counted
      // the last word: at count_ 12 a two-word phrase began at 10. No two rows share a position,
      // as a word starts at most one phrase.
      if (shares_ > 1) phrase[words_ + 1] = static_cast<std::uint32_t>(count_ - words_);
      slots_[i] = static_cast<std::uint32_t>(++phraseCount_);
      return;
    }
    std::uint32_t* const phrase = phrases_.data() + (slot - 1) * stride;
    // Two or three numbers: compared one by one, not by a call.
    bool same = true;
    for (int w = 0; w < words_; ++w) same &= numbers[w] == phrase[w];
    if (same) {
      ++phrase[words_];
      return;
    }
  }
}

void StreamedPhrases::Grow() {
  const std::size_t size = std::max(kFewestSlots, 2 * slots_.size());
  LargeArray<std::uint32_t> slots(size);
  // The slot is the hash's top bits: 1024 slots need 10 of them, so the shift is 22. It must be
  // set before the rows are placed again below.
  shift_ = 32 - static_cast<unsigned>(std::countr_zero(size));
  const std::size_t mask = size - 1;
  const std::size_t stride = Stride();
  for (std::size_t index = 0; index < phraseCount_; ++index) {
    // Rows do not keep their hash, so it is worked out again from the word numbers.
    std::size_t i = HashOf(phrases_.data() + index * stride, words_) >> shift_;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = static_cast<std::uint32_t>(index + 1);
  }
  slots_ = std::move(slots);
}

// For a counter that has the whole text to itself: its rows end at the count, the layout Join
// expects when given a single counter.
PhraseTable StreamedPhrases::Finish(const WordNumbers& words) {
  StreamedPhrases* const self = this;
  return Join(std::span(&self, 1), words);
}

// Needs at least one counter, and all of them must count phrases of the same number of words.
PhraseTable StreamedPhrases::Join(std::span<StreamedPhrases* const> shares,
                                  const WordNumbers& words) {
  const int phraseWords = shares.front()->words_;
  const auto stride = static_cast<std::size_t>(phraseWords) + 1;
  std::size_t phraseCount = 0;
  for (StreamedPhrases* share : shares) {
    // Nothing is looked up any more, so the slots are freed before the merged rows take up memory.
    share->slots_ = {};
    phraseCount += share->phraseCount_;
  }
  LargeArray<std::uint32_t> phrases;
  if (shares.size() == 1) {
    phrases = std::move(shares.front()->phrases_);
  } else {
    // The shares' phrases merged by the word each starts at: each share
    // lists its own in that order already.
    std::uint32_t* out = phrases.Append(phraseCount * stride);
    std::vector<std::size_t> next(shares.size(), 0);
    for (std::size_t left = phraseCount; left > 0; --left) {
      std::size_t from = shares.size();
      std::uint32_t earliest = 0;
      for (std::size_t s = 0; s < shares.size(); ++s) {
        if (next[s] == shares[s]->phraseCount_) continue;
        // A shared row has one number more than the result's: for two words it is word, word,
        // count, position, and the position is at index 3.
        const std::uint32_t start =
            shares[s]->phrases_[next[s] * (stride + 1) + static_cast<std::size_t>(phraseWords) + 1];
        if (from == shares.size() || start < earliest) {
          from = s;
          earliest = start;
        }
      }
      const std::uint32_t* const phrase =
          shares[from]->phrases_.data() + next[from]++ * (stride + 1);
      // Copies the words and the count and leaves out the position, which has done its work.
      for (std::size_t i = 0; i < stride; ++i) *out++ = phrase[i];
    }
  }
  for (StreamedPhrases* share : shares) {
    share->phrases_ = {};
    share->phraseCount_ = 0;
  }
  std::uint32_t mostNumber = 0;
  for (StreamedPhrases* share : shares) mostNumber = std::max(mostNumber, share->mostNumber_);
  // The words renumbered in order of first appearance among the phrases, so
  // that the table holds theirs only, in a buffer of its exact size.
  constexpr std::uint32_t kNone = ~std::uint32_t{0};
  // Indexed by the old word number. The size_t in the sum keeps the highest 32-bit number from
  // wrapping to 0.
  std::vector<std::uint32_t> numberOf(phraseCount == 0 ? 0 : mostNumber + std::size_t{1}, kNone);
  std::vector<std::uint32_t> taken;  // the word numbers taken, by new number
  std::size_t units = 0;
  for (std::size_t index = 0; index < phraseCount; ++index) {
    std::uint32_t* const phrase = phrases.data() + index * stride;
    for (int w = 0; w < phraseWords; ++w) {
      // A reference, so that setting it records the new number for later phrases. Rows 7 3 and 3 9
      // become 0 1 and 1 2, with 7, 3, 9 in taken.
      std::uint32_t& number = numberOf[phrase[w]];
      if (number == kNone) {
        number = static_cast<std::uint32_t>(taken.size());
        taken.push_back(phrase[w]);
        units += words.Word(phrase[w]).size();
      }
      phrase[w] = number;
    }
  }
  numberOf = {};
  PhraseTable::NumberedWords numbered;
  numbered.words = phraseWords;
  numbered.units.reserve(units);
  numbered.starts.reserve(taken.size() + 1);
  // One start more than there are words, so that each word ends where the next starts: lengths 4
  // and 2 give 0, 4, 6.
  numbered.starts.push_back(0);
  for (const std::uint32_t number : taken) {
    const std::u16string_view word = words.Word(number);
    numbered.units.insert(numbered.units.end(), word.begin(), word.end());
    numbered.starts.push_back(static_cast<std::uint32_t>(numbered.units.size()));
  }
  numbered.phrases = std::move(phrases);
  return PhraseTable::OfNumberedWords(std::move(numbered));
}

}  // namespace glossomat::phrases
