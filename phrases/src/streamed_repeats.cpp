#include "glossomat/phrases/streamed_repeats.h"

#include <algorithm>
#include <stdexcept>

namespace glossomat::phrases {

StreamedRepeats::StreamedRepeats(int span) : span_(span) {
  if (span < kFewestRepeatSpan || span > kMostRepeatSpan) {
    throw std::invalid_argument("a repetition's span is 2 to 50 words");
  }
}

void StreamedRepeats::Take(const NumberedWord* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) TakeOne(words[i], nullptr);
}

void StreamedRepeats::Take(const StreamedWord* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const StreamedWord& word = words[i];
    TakeOne({word.item, word.length, word.offset, word.gap, word.stopWord}, word.text);
  }
}

void StreamedRepeats::TakeOne(const NumberedWord& word, const char16_t* text) {
  const std::int64_t index = count_++;
  if (word.gap == WordGap::kParagraph) paragraphStart_ = index;
  const std::size_t at = static_cast<std::size_t>(index) % kRing;
  Kept& kept = ring_[at];
  kept.index = index;
  kept.group = -1;
  kept.candidate = word.length >= kShortestRepeatedWord && !word.stopWord;
  ringNumbers_[at] = kept.candidate ? word.number : kNoNumber;
  if (!kept.candidate) return;
  kept.number = word.number;
  kept.offset = word.offset;
  kept.length = word.length;
  // The nearest earlier occurrence within the span and the paragraph.
  const std::int64_t farthest = std::max(paragraphStart_, index - span_);
  for (std::int64_t before = index - 1; before >= farthest; --before) {
    // The numbers alone first: most words have no match.
    if (ringNumbers_[static_cast<std::size_t>(before) % kRing] != word.number) continue;
    Kept& earlier = ring_[static_cast<std::size_t>(before) % kRing];
    if (earlier.group < 0) {
      earlier.group = static_cast<std::int64_t>(groups_.size());
      RepeatGroup& group = groups_.emplace_back();
      groupWords_.push_back(earlier.number);
      // The same word as this one: spelt now if its units are at hand.
      if (text != nullptr) group.word.assign(text, word.length);
      group.occurrences.push_back({earlier.offset, earlier.length});
      group.distance = index - before;
    }
    RepeatGroup& group = groups_[static_cast<std::size_t>(earlier.group)];
    group.occurrences.push_back({kept.offset, kept.length});
    group.distance = std::min(group.distance, index - before);
    kept.group = earlier.group;
    return;
  }
}

std::vector<RepeatGroup> StreamedRepeats::Finish(const WordNumbers* words) {
  for (std::size_t i = 0; words != nullptr && i < groups_.size(); ++i) {
    groups_[i].word.assign(words->Word(groupWords_[i]));
  }
  groupWords_.clear();
  // A group is made when its second occurrence comes, so one whose first
  // lies earlier may follow another: in the order of first occurrences.
  std::stable_sort(groups_.begin(), groups_.end(), [](const RepeatGroup& a, const RepeatGroup& b) {
    return a.occurrences.front().offset < b.occurrences.front().offset;
  });
  return std::move(groups_);
}

}  // namespace glossomat::phrases
