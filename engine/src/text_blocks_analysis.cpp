#include "glossomat/engine/text_blocks_analysis.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <latch>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "analysis_pass.h"
#include "crlf_count.h"
#include "glossomat/base/task_group.h"
#include "glossomat/engine/analyze_text.h"
#include "glossomat/engine/line_count.h"
#include "part_tables_join.h"
#include "unit_scan.h"
#include "word_gap_state.h"
#include "word_hash.h"
#include "word_table_probe.h"

namespace glossomat {
namespace detail {
namespace {

// Longer words end the analysis in blocks: the analysis in order keeps
// a word once, in its table's store, where a block's share and the
// thread that counts it would hold it twice more.
constexpr std::size_t kMostWordUnits = std::size_t{1} << 16;
// The room a share's store is mapped with at first: 64 MiB.
constexpr std::size_t kStoreRoomWords = std::size_t{8} << 20;

// One block's words for one thread's share, in the order they came: their
// folded units, each followed by a space, then kWordPadding spaces, and
// where each starts in that text and in the whole.
struct ShareOfBlock {
  struct Word {
    std::uint32_t start;   // in `text`
    std::uint32_t offset;  // in the whole text, from the block's first offset
  };
  // Grown by hand, not by push_back: a word is a few units, and the
  // checks and calls of a standard container's append cost more than its
  // copy.
  std::vector<char16_t> text;
  std::size_t textSize = 0;
  std::vector<Word> words;
  std::size_t wordCount = 0;
  // When the words are streamed: each word's number and stop-word mark
  // (the top bit), as the thread counting the share found them.
  std::vector<std::uint32_t> numbers;

  void Clear() {
    textSize = 0;
    wordCount = 0;
  }
  // Room for a word of `length` units, its space and the key's reads past
  // it; returns where the word goes.
  [[gnu::always_inline]] char16_t* Room(std::size_t length) {
    if (textSize + length + 1 + kWordPadding > text.size() || wordCount == words.size())
        [[unlikely]] {
      Grow(length);
    }
    return text.data() + textSize;
  }
  // Out of line: once a buffer has grown to a block's share, it stays so.
  [[gnu::noinline]] void Grow(std::size_t length) {
    if (textSize + length + 1 + kWordPadding > text.size()) {
      text.resize(std::max(2 * text.size(), textSize + length + 1 + kWordPadding + 4096));
    }
    if (wordCount == words.size()) words.resize(std::max<std::size_t>(2 * words.size(), 1024));
  }
};

// What a block's text holds besides its words.
struct BlockFigures {
  UnitCounts units;
  std::int64_t length = 0;
  // The lines of the texts the block ended (BlockSink::EndText); the rest
  // is of the text it ends with.
  std::int64_t endedLines = 0;
  std::int64_t textLength = 0;
  std::int64_t lineBreaks = 0;  // CR LF wholly within the block
  char16_t first = 0;           // the first unit and the last two, for a CR LF at a cut
  char16_t beforeLast = 0;
  char16_t last = 0;
};

// A block's words in text order, when they are streamed: where each lies
// and which share holds it, and what separates each from the one before.
struct BlockStream {
  struct Word {
    std::uint32_t offset;  // in the block
    std::uint32_t length;
    std::uint16_t share;
    WordGap gap;   // before it, if not the block's first word
    bool leading;  // the block's first word, whose gap began in the block before
  };
  std::vector<Word> words;
  // The gap from the block's start up to its first word (or its end), as
  // it leaves each state the block before may end in: by a line break with
  // only blanks since, then by a carriage return.
  WordGapState leading[2][2];
  WordGapState trailing;  // after its last word
  bool anyWord = false;

  void Clear() {
    words.clear();
    for (int blank = 0; blank < 2; ++blank) {
      for (int cr = 0; cr < 2; ++cr) leading[blank][cr] = {WordGap::kBlank, blank == 1, cr == 1};
    }
    trailing = {WordGap::kBlank, false, false};
    anyWord = false;
  }
  // The state after the block's leading gap, from the state `before` it.
  WordGapState AfterLeading(const WordGapState& before) const {
    WordGapState after = leading[before.blankLine ? 1 : 0][before.afterCr ? 1 : 0];
    if (before.gap > after.gap) after.gap = before.gap;
    return after;
  }
};

// Streamed words' numbers: a share's item offset over four times the
// shares plus the share, below 2^30, so that the top bits mark a stop word
// and a word's first occurrence.
constexpr std::uint32_t kStopWordBit = std::uint32_t{1} << 31;
constexpr std::uint32_t kFirstBit = std::uint32_t{1} << 30;

// The share of the words a hash falls in: from bits of it that the
// tables' slots, which take its top bits, do not depend on alone (bit 0 is
// always set).
std::size_t ShareOf(std::uint32_t hash, std::size_t shares) {
  return static_cast<std::size_t>(((std::uint64_t{hash} >> 1) & 0xFFFF) * shares >> 16);
}

// The first unit from `from` up to `count` that is a letter (or is not, as
// `letter` says), by the letter mask; `count` if none.
[[gnu::always_inline]] inline std::size_t NextWhere(const std::uint64_t* letters, std::size_t from,
                                                    std::size_t count, bool letter) {
  while (from < count) {
    const std::size_t word = from / 64;
    std::uint64_t bits = letter ? letters[word] : ~letters[word];
    bits &= ~std::uint64_t{0} << (from % 64);
    if (bits != 0) {
      return std::min(count, word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
    from = (word + 1) * 64;
  }
  return count;
}

}  // namespace

// Reads a block's units: counts their classes and line breaks, folds them
// and sorts the words into the shares of the threads that count them.
class BlockWords : public BlockSink {
 public:
  explicit BlockWords(std::size_t shares) : shares_(shares) {}

  void Begin(ShareOfBlock* shares, BlockFigures* figures, std::int64_t firstOffset,
             BlockStream* stream) {
    out_ = shares;
    figures_ = figures;
    firstOffset_ = firstOffset;
    stream_ = stream;
    Restart();
  }

  void Feed(std::u16string_view units) override {
    if (units.empty() || tooLong_) return;
    BlockFigures& figures = *figures_;
    if (figures.textLength == 0) figures.first = units.front();
    figures.lineBreaks += CountCrLf(units.data(), units.size());
    if (figures.textLength != 0 && figures.last == u'\r' && units.front() == u'\n') {
      ++figures.lineBreaks;
    }
    figures.beforeLast = units.size() > 1 ? units[units.size() - 2] : figures.last;
    figures.last = units.back();
    figures.length += static_cast<std::int64_t>(units.size());
    figures.textLength += static_cast<std::int64_t>(units.size());
    while (!units.empty() && !tooLong_) {
      const std::size_t run = std::min(units.size(), kScanUnits);
      VisitRun(units.data(), run);
      units.remove_prefix(run);
    }
  }

  void Restart() override {
    for (std::size_t share = 0; share < shares_; ++share) out_[share].Clear();
    *figures_ = {};
    pending_ = 0;
    inWord_ = false;
    runOffset_ = 0;
    tooLong_ = false;
    if (stream_ != nullptr) stream_->Clear();
  }

  void EndText() override {
    if (tooLong_) return;
    if (inWord_) Emit(folded_.data(), pending_, openOffset_);
    inWord_ = false;
    pending_ = 0;
    BlockFigures& figures = *figures_;
    const bool endsWithCrLf =
        figures.textLength > 1 && figures.last == u'\n' && figures.beforeLast == u'\r';
    figures.endedLines += LinesOf(figures.textLength == 0,
                                  static_cast<std::int32_t>(figures.lineBreaks), endsWithCrLf);
    figures.textLength = 0;
    figures.lineBreaks = 0;
    figures.first = figures.beforeLast = figures.last = 0;
  }

  // Ends the block; false when a word was too long.
  bool End() {
    if (tooLong_) return false;
    if (inWord_) Emit(folded_.data(), pending_, openOffset_);
    inWord_ = false;
    pending_ = 0;
    if (stream_ != nullptr) stream_->trailing = gap_;
    // A key reads up to kWordPadding units past its word: Room left them.
    for (std::size_t share = 0; share < shares_; ++share) {
      ShareOfBlock& out = out_[share];
      if (out.text.size() < out.textSize + kWordPadding)
        out.text.resize(out.textSize + kWordPadding);
      std::fill_n(out.text.data() + out.textSize, kWordPadding, u' ');
    }
    return !tooLong_;
  }

 private:
  void VisitRun(const char16_t* units, std::size_t run) {
    if (folded_.size() < pending_ + run + kWordPadding) {
      folded_.resize(std::max(pending_ + run + kWordPadding, 2 * folded_.size()));
    }
    ScanUnits(units, run, folded_.data() + pending_, letters_.data(), figures_->units);
    std::size_t wordStart = 0;  // in folded_, while in a word
    for (std::size_t at = 0; at < run;) {
      if (!inWord_) {
        const std::size_t gapStart = at;
        at = NextWhere(letters_.data(), at, run, true);
        if (stream_ != nullptr) SeeGap(folded_.data() + pending_ + gapStart, at - gapStart);
        if (at == run) break;
        inWord_ = true;
        wordStart = pending_ + at;
        openOffset_ = runOffset_ + static_cast<std::int64_t>(at);
        if (stream_ != nullptr) StartWord();
      }
      const std::size_t end = NextWhere(letters_.data(), at, run, false);
      if (end == run) break;  // the word goes on past the run
      Emit(folded_.data() + wordStart, pending_ + end - wordStart, openOffset_);
      inWord_ = false;
      at = end;
    }
    const std::size_t used = pending_ + run;
    if (inWord_) {
      // Keep the open word at the front.
      if (wordStart > 0) {
        std::memmove(folded_.data(), folded_.data() + wordStart,
                     (used - wordStart) * sizeof(char16_t));
      }
      pending_ = used - wordStart;
      if (pending_ > kMostWordUnits) tooLong_ = true;
    } else {
      pending_ = 0;
    }
    runOffset_ += static_cast<std::int64_t>(run);
  }

  // `word` lies in folded_, which keeps kWordPadding readable units after it.
  [[gnu::always_inline]] inline void Emit(const char16_t* word, std::size_t length,
                                          std::int64_t offset) {
    const std::int64_t at = firstOffset_ + offset;
    if (at >= (std::int64_t{1} << 32)) [[unlikely]] {
      tooLong_ = true;
      return;
    }
    const std::size_t shareIndex = ShareOf(MakeWordKey(word, length).hash, shares_);
    ShareOfBlock& share = out_[shareIndex];
    if (stream_ != nullptr) {
      stream_->words.push_back({static_cast<std::uint32_t>(offset),
                                static_cast<std::uint32_t>(length),
                                static_cast<std::uint16_t>(shareIndex), openGap_, openLeading_});
    }
    char16_t* const to = share.Room(length);
    // The first eight units at once, as the usual word has no more; the
    // room and the buffer both reach that far.
    std::memcpy(to, word, kHeadUnits * sizeof(char16_t));
    if (length > kHeadUnits) {
      std::memcpy(to + kHeadUnits, word + kHeadUnits, (length - kHeadUnits) * sizeof(char16_t));
    }
    to[length] = u' ';
    share.words[share.wordCount++] = {static_cast<std::uint32_t>(share.textSize),
                                      static_cast<std::uint32_t>(at)};
    share.textSize += length + 1;
  }

  // The units between words, none a letter, go to the gap before the next.
  void SeeGap(const char16_t* units, std::size_t count) {
    if (stream_->anyWord) {
      gap_.See(units, units + count);
      return;
    }
    for (auto& fromBlank : stream_->leading) {
      for (WordGapState& state : fromBlank) state.See(units, units + count);
    }
  }
  void StartWord() {
    openLeading_ = !stream_->anyWord;
    stream_->anyWord = true;
    if (openLeading_) {
      gap_ = {WordGap::kBlank, false, false};
    } else {
      openGap_ = gap_.Take();
    }
  }

  const std::size_t shares_;
  ShareOfBlock* out_ = nullptr;
  BlockStream* stream_ = nullptr;  // when the words are streamed
  WordGapState gap_;               // since the block's last word, when streamed
  WordGap openGap_ = WordGap::kBlank;
  bool openLeading_ = false;
  BlockFigures* figures_ = nullptr;
  std::int64_t firstOffset_ = 0;
  std::int64_t runOffset_ = 0;    // block offset of the run's first unit
  std::int64_t openOffset_ = 0;   // block offset of the open word's first unit
  std::vector<char16_t> folded_;  // the open word's first pending_ units, then the run
  std::size_t pending_ = 0;
  bool inWord_ = false;
  bool tooLong_ = false;
  std::array<std::uint64_t, kScanUnits / 64> letters_{};
};

// One thread's share of the words, counted into a table of its own as they
// come, block after block in text order, so that each word's item keeps
// its first offset in the whole.
class OwnedShare {
 public:
  // `share` of `shares`: its words' numbers, if streamed, tell the shares apart.
  OwnedShare(const StopWordSet& stopWords, std::size_t share, std::size_t shares, bool streamed)
      : stopWords_(stopWords),
        longestStopWord_(stopWords.Longest()),
        share_(share),
        shares_(shares),
        streamed_(streamed) {
    // In pages of its own, which the join moves into the joined table
    // instead of copying the items; room enough that it seldom moves as it
    // grows, which takes no memory until written.
    table_.items_ = TWordFreqList::ItemStore::Paged(kStoreRoomWords);
  }

  // False when a streamed word's number would not fit.
  bool Take(ShareOfBlock& share) {
    if (streamed_ && share.numbers.size() < share.wordCount) share.numbers.resize(share.wordCount);
    const std::size_t count = share.wordCount;
    const char16_t* const text = share.text.data();
    const ShareOfBlock::Word* const words = share.words.data();
    TWordFreqList::SlotIndex index = table_.Index();
    // The keys of a batch first, each word's slot fetched as its key is
    // made, then the lookups, whose misses then overlap.
    constexpr std::size_t kBatch = 64;
    std::array<WordKey, kBatch> keys;
    for (std::size_t first = 0; first < count; first += kBatch) {
      const std::size_t batch = std::min(kBatch, count - first);
      for (std::size_t i = 0; i < batch; ++i) {
        const std::uint32_t start = words[first + i].start;
        const std::size_t end =
            first + i + 1 < count ? words[first + i + 1].start - 1 : share.textSize - 1;
        keys[i] = MakeWordKey(text + start, end - start);
        __builtin_prefetch(index.slotArray + (keys[i].hash >> index.shift));
      }
      for (std::size_t i = 0; i < batch; ++i) {
        const WordKey& key = keys[i];
        TWordFreqList::Item* item = TWordFreqList::FindKnown(index, key);
        if (item == nullptr) [[unlikely]] {
          item = &table_.Add(key, words[first + i].offset, [this, &key] {
            return key.length <= longestStopWord_ && stopWords_.Contains({key.text, key.length});
          });
          index = table_.Index();
        }
        ++item->count;
        if (streamed_ && !Number(share, first + i, *item, index, key)) return false;
      }
    }
    words_ += static_cast<std::int64_t>(count);
    return true;
  }

  TWordFreqList& Table() { return table_; }
  // Ends the counting; the words and the stop words' occurrences counted.
  PassFigures End() {
    table_.EndPass(true);  // the join needs no index
    PassFigures figures;
    figures.words = static_cast<std::int32_t>(words_);
    figures.stopWordHits = static_cast<std::int32_t>(table_.StopWordCount());
    return figures;
  }

 private:
  // Notes word `i`'s number and stop-word mark.
  bool Number(ShareOfBlock& share, std::size_t i, const TWordFreqList::Item& item,
              const TWordFreqList::SlotIndex& index, const WordKey& key) {
    // An item takes at least four of the store's eight-byte words: its
    // offset over four keeps the numbers apart and few.
    const auto offset =
        static_cast<std::size_t>(reinterpret_cast<const std::uint64_t*>(&item) - index.items) / 4;
    const std::uint64_t number = std::uint64_t{offset} * shares_ + share_;
    if (number >= kFirstBit) return false;
    if (offset >= stopOf_.size()) stopOf_.resize(std::max(2 * stopOf_.size(), offset + 1));
    std::uint8_t& known = stopOf_[offset];
    // Blocks come in text order, and each word to one share: the first
    // time this share meets it is its first occurrence.
    const bool first = known == 0;
    if (first) {
      known = key.length <= longestStopWord_ && stopWords_.Contains({key.text, key.length}) ? 1 : 2;
    }
    share.numbers[i] = static_cast<std::uint32_t>(number) | (known == 1 ? kStopWordBit : 0) |
                       (first ? kFirstBit : 0);
    return true;
  }

  const StopWordSet& stopWords_;
  std::size_t longestStopWord_;
  std::size_t share_;
  std::size_t shares_;
  bool streamed_;
  std::vector<std::uint8_t> stopOf_;  // by item: 0 not yet asked, 1 a stop word, 2 not
  TWordFreqList table_;
  std::int64_t words_ = 0;
};

// Hands the streamed blocks' words on in text order, a block at a time.
class BlockStreamer {
 public:
  BlockStreamer(WordStream& stream, std::size_t shares) : stream_(stream), cursors_(shares) {}

  void Stream(const BlockStream& block, const std::vector<ShareOfBlock>& shares,
              std::int64_t length) {
    std::fill(cursors_.begin(), cursors_.end(), 0);
    std::size_t held = 0;
    for (const BlockStream::Word& word : block.words) {
      const ShareOfBlock& share = shares[word.share];
      const std::size_t k = cursors_[word.share]++;
      const std::uint32_t number = share.numbers[k];
      WordGap gap = word.gap;
      if (word.leading) gap = block.AfterLeading(gap_).gap;
      out_[held++] = {number & ~(kStopWordBit | kFirstBit),
                      word.length,
                      offset_ + word.offset,
                      share.text.data() + share.words[k].start,
                      gap,
                      (number & kStopWordBit) != 0,
                      (number & kFirstBit) != 0};
      if (held == out_.size()) {
        stream_.Take(out_.data(), held);
        held = 0;
      }
    }
    if (held > 0) stream_.Take(out_.data(), held);
    gap_ = block.anyWord ? block.trailing : block.AfterLeading(gap_);
    offset_ += length;
  }

 private:
  WordStream& stream_;
  std::vector<std::size_t> cursors_;  // the next word of each share
  std::array<StreamedWord, 1024> out_;
  std::int64_t offset_ = 0;  // the text offset of the next block
  WordGapState gap_;         // since the last word; the text's start opens a paragraph
};

}  // namespace detail

std::optional<BlocksAnalysis> AnalyzeTextBlocks(TextBlocks& blocks, TWordFreqList& table,
                                                const StopWordSet& stopWords, unsigned threads,
                                                WordStream* stream) {
  using detail::BlockFigures;
  using detail::ShareOfBlock;
  const std::size_t count = blocks.Count();
  const std::size_t shares = std::max(1u, threads);
  if (stream != nullptr && shares > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;

  std::vector<std::unique_ptr<detail::OwnedShare>> owners;
  for (std::size_t share = 0; share < shares; ++share) {
    owners.push_back(
        std::make_unique<detail::OwnedShare>(stopWords, share, shares, stream != nullptr));
  }
  // Blocks in flight, each slot's split into the shares: one a thread and
  // a few more, so that a thread held up (by the system, on a busy
  // machine) holds up no one else until the others are that far ahead.
  // One thread alone (a corpus on one core) reads a block and counts it
  // before the next, in one slot.
  const std::size_t slotCount = shares == 1 ? 1 : shares + 4;
  struct Slot {
    std::vector<ShareOfBlock> shares;
    std::size_t block = 0;
    bool used = false;           // holds `block`, being read or read
    bool read = false;           // `block` is read
    std::size_t taken = 0;       // by how many shares' threads
    detail::BlockStream stream;  // its words in order, when streamed
  };
  std::vector<Slot> slots(slotCount);
  for (Slot& slot : slots) slot.shares.resize(shares);
  std::vector<BlockFigures> figures(count);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t nextToRead = 0;
  bool failed = false;
  std::exception_ptr failure;
  std::latch started(1);
  bool abandoned = false;  // set before `started` opens
  // Streamed, a block counted by every share is handed on by one thread, in
  // block order, and only then frees its slot.
  std::optional<detail::BlockStreamer> streamer;
  if (stream != nullptr) streamer.emplace(*stream, shares);
  std::size_t nextToStream = stream != nullptr ? 0 : count;
  bool streaming = false;

  // Each share's words are counted block after block in text order, by
  // one thread at a time: a thread counts its own share's next block when
  // it is read, else reads the next block no one has while there is room,
  // else counts any other share's next block that waits, so that a thread
  // the system holds up (on a busy machine) holds up only the share it is
  // counting, for one block.
  std::vector<std::size_t> shareNext(shares, 0);  // the next block each share counts
  std::vector<char> shareBusy(shares, 0);         // being counted now
  std::size_t sharesDone = 0;
  const auto work = [&](std::size_t t) {
    started.wait();
    if (abandoned) return;
    detail::BlockWords words(shares);
    const auto waiting = [&](std::size_t share) {
      const std::size_t block = shareNext[share];
      if (shareBusy[share] || block == count) return false;
      const Slot& slot = slots[block % slotCount];
      return slot.used && slot.block == block && slot.read;
    };
    std::unique_lock lock(mutex);
    while ((sharesDone < shares || nextToStream < count) && !failed) {
      if (nextToStream < count && !streaming) {
        Slot& first = slots[nextToStream % slotCount];
        if (first.used && first.block == nextToStream && first.read && first.taken == shares) {
          streaming = true;
          lock.unlock();
          std::exception_ptr thrown;
          try {
            streamer->Stream(first.stream, first.shares, figures[first.block].length);
          } catch (...) {
            thrown = std::current_exception();
          }
          lock.lock();
          if (thrown) {
            failed = true;
            if (!failure) failure = thrown;
          }
          streaming = false;
          first.used = false;
          ++nextToStream;
          changed.notify_all();
          continue;
        }
      }
      std::size_t share = shares;
      if (waiting(t)) share = t;
      Slot& next = slots[nextToRead % slotCount];
      if (share == shares && nextToRead < count && !next.used) {
        const std::size_t block = nextToRead++;
        next.block = block;
        next.used = true;
        next.read = false;
        next.taken = 0;
        lock.unlock();
        bool read = false;
        std::exception_ptr thrown;
        try {
          words.Begin(next.shares.data(), &figures[block], blocks.FirstOffset(block),
                      stream != nullptr ? &next.stream : nullptr);
          read = blocks.Read(block, words) && words.End();
        } catch (...) {
          thrown = std::current_exception();
        }
        lock.lock();
        if (!read) failed = true;
        if (thrown && !failure) failure = thrown;
        next.read = true;
        changed.notify_all();
        continue;
      }
      for (std::size_t i = 1; share == shares && i < shares; ++i) {
        if (waiting((t + i) % shares)) share = (t + i) % shares;
      }
      if (share == shares) {
        changed.wait(lock);
        continue;
      }
      Slot& slot = slots[shareNext[share] % slotCount];
      shareBusy[share] = 1;
      lock.unlock();
      bool counted = true;
      bool numbered = true;
      try {
        numbered = owners[share]->Take(slot.shares[share]);
      } catch (...) {
        counted = false;
        lock.lock();
        failed = true;
        if (!failure) failure = std::current_exception();
      }
      if (counted) lock.lock();
      if (!numbered) failed = true;
      shareBusy[share] = 0;
      if (++shareNext[share] == count) ++sharesDone;
      // Streamed, the slot is freed once its words are handed on.
      if (++slot.taken == shares && stream == nullptr) slot.used = false;
      changed.notify_all();
    }
    changed.notify_all();  // a failure ends every thread's wait
  };
  {
    base::TaskGroup others;
    try {
      for (std::size_t t = 1; t < shares; ++t) others.Run([&work, t] { work(t); });
    } catch (const std::system_error&) {
      abandoned = true;  // fewer threads than shares: the caller reads in order
    }
    started.count_down();
    if (!abandoned) work(0);
    others.Wait();  // each catches what it throws, which ends the others' waits
  }
  if (failure) std::rethrow_exception(failure);
  if (failed || abandoned) return std::nullopt;
  slots = {};  // before the join makes its table

  detail::PassFigures total;
  for (const BlockFigures& block : figures) {
    total.units += block.units;
    total.length += block.length;
  }
  if (total.length > kMaxTextLength) return std::nullopt;
  std::vector<TWordFreqList*> tables;
  for (const auto& owner : owners) {
    const detail::PassFigures counted = owner->End();
    total.words += counted.words;
    total.stopWordHits += counted.stopWordHits;
    tables.push_back(&owner->Table());
  }
  // Each word is in one table: the join only puts them in order.
  detail::PartTablesJoin::Join(table, tables, shares, true);

  // The lines of each text, which runs over blocks until one starts the next.
  std::int64_t lines = 0;
  std::int64_t lineBreaks = 0;
  bool endsWithCrLf = false;
  char16_t last = 0;
  bool empty = true;
  const auto endText = [&] {
    lines += LinesOf(empty, static_cast<std::int32_t>(lineBreaks), endsWithCrLf);
    lineBreaks = 0;
    endsWithCrLf = false;
    last = 0;
    empty = true;
  };
  for (std::size_t b = 0; b < count; ++b) {
    const BlockFigures& block = figures[b];
    if (b > 0 && blocks.StartsText(b)) endText();
    lines += block.endedLines;
    if (block.textLength == 0) continue;
    lineBreaks += block.lineBreaks;
    const bool crLfAtCut = !empty && last == u'\r' && block.first == u'\n';
    if (crLfAtCut) ++lineBreaks;
    endsWithCrLf =
        block.last == u'\n' && (block.textLength > 1 ? block.beforeLast == u'\r' : crLfAtCut);
    last = block.last;
    empty = false;
  }
  endText();
  BlocksAnalysis analysis;
  analysis.stats = total.Stats(table.Count());
  analysis.lines = static_cast<std::int32_t>(lines);
  analysis.length = total.length;
  return analysis;
}

}  // namespace glossomat
