/*
 * Finds words that come again within a span of words in the same paragraph and gathers them into
 * groups. Feed passes text in parts to text_, which hands over words to Take; Take compares each
 * with the recent words in ring_ and opens or extends a group in groups_. Finish takes in what
 * text_ still held and gives the groups away, so it comes once, after the last part.
 */
#include "glossomat/phrases/repeat_finder.h"

#include <algorithm>
#include <stdexcept>

namespace glossomat::phrases {
namespace {

std::uint64_t HashOf(std::u16string_view key) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ key.size();
  for (const char16_t c : key) h = (h ^ c) * 0x100000001B3ULL;
  return h;
}

}  // namespace

RepeatFinder::RepeatFinder(int span, const StopWordSet& stopWords, WordKeys* keys)
    : span_(span), stopWords_(stopWords), keys_(keys) {
  if (span < kFewestRepeatSpan || span > kMostRepeatSpan) {
    throw std::invalid_argument("a repetition's span is 2 to 50 words");
  }
}

void RepeatFinder::Feed(std::u16string_view part) {
  text_.Feed(part, [this](const TextWord& word) { Take(word); });
}

// Sorting breaks the link between ring_ entries and positions in groups_, so no word may be taken
// after it.
std::vector<RepeatGroup> RepeatFinder::Finish() {
  text_.Finish([this](const TextWord& word) { Take(word); });
  // A group is made when its second occurrence comes, so one whose first
  // lies earlier may follow another: in the order of first occurrences.
  std::stable_sort(groups_.begin(), groups_.end(), [](const RepeatGroup& a, const RepeatGroup& b) {
    return a.occurrences.front().offset < b.occurrences.front().offset;
  });
  return std::move(groups_);
}

void RepeatFinder::Take(const TextWord& word) {
  const std::int64_t index = count_++;
  if (word.gap == Gap::kParagraph) paragraphStart_ = index;
  // Each word overwrites the one kRing places before it, so kRing must be greater than the longest
  // span.
  Kept& kept = ring_[static_cast<std::size_t>(index) % kRing];
  kept.index = index;
  kept.group = -1;
  kept.candidate = word.folded.size() >= kShortestRepeatedWord && !stopWords_.Contains(word.folded);
  // A skipped word still has an index and counts towards distances: in "tree by a tree" the
  // distance is 3.
  if (!kept.candidate) return;
  kept.key.assign(keys_ ? keys_->KeyOf(word.folded) : word.folded);
  kept.hash = HashOf(kept.key);
  kept.offset = word.offset;
  kept.length = static_cast<std::int64_t>(word.folded.size());
  // The nearest earlier occurrence within the span and the paragraph.
  const std::int64_t farthest = std::max(paragraphStart_, index - span_);
  // With a span of 5, word 12 in a paragraph begun at word 9 is compared with 11, 10 and 9.
  for (std::int64_t before = index - 1; before >= farthest; --before) {
    Kept& earlier = ring_[static_cast<std::size_t>(before) % kRing];
    // The candidate mark is tested first, because a skipped word leaves the key and hash of an
    // older word in its place. Equal hashes may belong to different keys, so the keys decide.
    if (!earlier.candidate || earlier.hash != kept.hash || earlier.key != kept.key) continue;
    if (earlier.group < 0) {
      earlier.group = static_cast<std::int64_t>(groups_.size());
      RepeatGroup& group = groups_.emplace_back();
      group.word = earlier.key;
      group.occurrences.push_back({earlier.offset, earlier.length});
      group.distance = index - before;
    }
    RepeatGroup& group = groups_[static_cast<std::size_t>(earlier.group)];
    group.occurrences.push_back({kept.offset, kept.length});
    group.distance = std::min(group.distance, index - before);
    kept.group = earlier.group;
    // Stopping at the nearest match links the words in a chain: with a span of 5, occurrences at
    // 0, 4 and 8 make one group, though the ends are 8 apart.
    return;
  }
}

std::vector<RepeatGroup> FindRepeats(std::u16string_view text, int span,
                                     const StopWordSet& stopWords, WordKeys* keys) {
  RepeatFinder finder(span, stopWords, keys);
  finder.Feed(text);
  return finder.Finish();
}

}  // namespace glossomat::phrases
