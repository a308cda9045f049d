/*
 * Each finished word goes into a ring of the last three, and when it closes a long enough run, the
 * phrase ending there is joined from the ring. That phrase is counted in the table or, when
 * FindPhrase has set found_, compared with the wanted one and its place noted, so both follow one
 * rule.
 */
#include "glossomat/phrases/phrase_counter.h"

#include <algorithm>
#include <stdexcept>

namespace glossomat::phrases {

PhraseCounter::PhraseCounter(int words, const StopWordSet& stopWords, WordKeys* keys)
    : words_(words), stopWords_(stopWords), keys_(keys) {
  if (words < kFewestPhraseWords || words > kMostPhraseWords) {
    throw std::invalid_argument("a phrase has 2 or 3 words");
  }
}

void PhraseCounter::Feed(std::u16string_view part) {
  text_.Feed(part, [this](const TextWord& word) { Take(word); });
}

PhraseTable PhraseCounter::Finish() {
  // A word that ends the text is still open until now, and so is the phrase it closes.
  text_.Finish([this](const TextWord& word) { Take(word); });
  return std::move(table_);
}

void PhraseCounter::Take(const TextWord& word) {
  Kept& kept = kept_[count_ % kMostPhraseWords];
  ++count_;
  // Copied, since the view may die with the next word.
  kept.key.assign(keys_ ? keys_->KeyOf(word.folded) : word.folded);
  kept.offset = word.offset;
  kept.end = word.offset + static_cast<std::int64_t>(word.folded.size());
  kept.stopWord = stopWords_.Contains(word.folded);
  // The text's first word has a paragraph gap, so a run never reaches back to unfilled slots.
  run_ = word.gap == Gap::kWhite ? run_ + 1 : 1;
  if (run_ < words_ || kept.stopWord) return;
  // count_ already includes this word: with words_ 2 and count_ 5, the first is word 3, in slot 0.
  const Kept& first = kept_[(count_ - words_) % kMostPhraseWords];
  if (first.stopWord) return;
  phrase_.assign(first.key);
  for (std::int64_t i = count_ - words_ + 1; i < count_; ++i) {
    phrase_ += u' ';
    phrase_ += kept_[i % kMostPhraseWords].key;
  }
  if (found_ != nullptr) {
    if (phrase_ == wanted_) found_->push_back({first.offset, kept.end - first.offset});
    return;
  }
  table_.Add(phrase_);
}

PhraseTable CountPhrases(std::u16string_view text, int words, const StopWordSet& stopWords,
                         WordKeys* keys) {
  PhraseCounter counter(words, stopWords, keys);
  counter.Feed(text);
  return counter.Finish();
}

std::vector<PhraseSpan> FindPhrase(std::u16string_view text, int words, std::u16string_view phrase,
                                   const StopWordSet& stopWords, WordKeys* keys) {
  std::vector<PhraseSpan> found;
  PhraseCounter counter(words, stopWords, keys);
  counter.wanted_ = phrase;
  counter.found_ = &found;
  counter.Feed(text);
  // Called for the last word alone; the table it returns is empty.
  counter.Finish();
  return found;
}

PhraseTable RekeyPhrases(const PhraseTable& phrases, WordKeys& keys) {
  PhraseTable rekeyed;
  std::u16string phrase;
  for (std::size_t i = 0; i < phrases.Count(); ++i) {
    const PhraseTable::Entry entry = phrases.At(i);
    phrase.clear();
    for (std::u16string_view rest = entry.phrase; !rest.empty();) {
      // Without a further space find gives npos, cut here to the rest's length.
      const std::size_t space = std::min(rest.find(u' '), rest.size());
      if (!phrase.empty()) phrase += u' ';
      phrase += keys.KeyOf(rest.substr(0, space));
      rest.remove_prefix(std::min(space + 1, rest.size()));
    }
    rekeyed.Add(phrase, entry.count);
  }
  return rekeyed;
}

double PhraseDensity(std::int64_t count, int words, std::int64_t textWords) {
  if (textWords <= 0) return 0;
  // A phrase of 2 words found 3 times among 200 gives 3.
  return 100.0 * static_cast<double>(count) * words / static_cast<double>(textWords);
}

}  // namespace glossomat::phrases
