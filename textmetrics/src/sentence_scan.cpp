#include "glossomat/textmetrics/sentence_scan.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "abbreviation_ends.h"
#include "glossomat/base/cpu_features.h"
#include "glossomat/textmetrics/editor_counts.h"
#include "kept_windows.h"
#include "unit_kinds.h"
#include "unit_masks.h"

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__POPCNT__) && defined(__GNUC__)
#define GLOSSOMAT_POPCNT_SCAN 1
#endif

namespace glossomat::textmetrics {

ScanCounts& ScanCounts::operator+=(const ScanCounts& other) {
  sentencesRussian += other.sentencesRussian;
  sentencesEnglish += other.sentencesEnglish;
  syllables += other.syllables;
  words += other.words;
  editorChars += other.editorChars;
  editorCharsWithoutSpaces += other.editorCharsWithoutSpaces;
  paragraphs += other.paragraphs;
  return *this;
}

namespace {

using detail::Kinds;
using detail::UnitKinds;

// The most the iterator is shown before a terminator: more than the longest
// abbreviation its lists hold (8 code units, "до н. э." and "Hon.B.A.") and
// the one unit before it that the rules look at.
constexpr std::size_t kLookBehind = 16;
// A text of one endless line is handed on in pieces of about this size.
constexpr std::size_t kLongestHeldLine = 64 * 1024;
// How far into a part a held line's first clean end is looked for: prose
// has one within a few words, and a line with none ("1 1 1", words joined
// by no-break spaces) would have every part read for it in vain; such a
// line is cut where HeldLineCut finds a place instead.
constexpr std::size_t kCleanEndSearch = 4096;

constexpr std::size_t kRussian = 0;
constexpr std::size_t kEnglish = 1;
constexpr std::array<const char*, 2> kLocales = {"ru@ss=standard", "en@ss=standard"};

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// A format or extending character, which the sentence rules pass over.
bool IsPassedOver(char16_t c) {
  if (c < 0x80) return false;  // no ASCII unit is either
  const auto kind = u_getIntPropertyValue(c, UCHAR_SENTENCE_BREAK);
  return kind == U_SB_EXTEND || kind == U_SB_FORMAT;
}

// The sentence-rule kinds of the code point at text[at], and its length.
std::uint8_t KindsAt(const UnitKinds& kinds, const char16_t* text, std::size_t at, std::size_t size,
                     std::size_t& length) {
  const std::uint8_t kind = kinds[text[at]];
  length = 1;
  if ((kind & detail::kHighSurrogate) == 0 || at + 1 >= size || !IsLowSurrogate(text[at + 1])) {
    return kind;
  }
  length = 2;
  const char32_t codePoint =
      0x10000 + ((char32_t{text[at]} - 0xD800) << 10) + (char32_t{text[at + 1]} - 0xDC00);
  return detail::SupplementaryKinds(codePoint);
}

}  // namespace

class SentenceScan::Impl {
 public:
  explicit Impl(bool keepSentenceLengths) : keepLengths_(keepSentenceLengths) {
    for (std::size_t language = 0; language < kLocales.size(); ++language) {
      UErrorCode status = U_ZERO_ERROR;
      iterators_[language].reset(
          icu::BreakIterator::createSentenceInstance(icu::Locale(kLocales[language]), status));
      if (U_FAILURE(status) || !iterators_[language]) {
        throw std::runtime_error(std::string("no ICU sentence rules for ") + kLocales[language]);
      }
    }
  }

  void Feed(std::u16string_view part) {
    editor_.Feed(part);
    if (!pending_.empty()) {
      // Only the rest of the held line is joined to it: the part's lines
      // after that are scanned where they lie, not copied.
      const std::size_t firstLf = detail::FirstLineFeed(part.data(), part.size());
      if (firstLf == part.size()) {
        // In one long line, the held piece ends at the part's first clean
        // end, and the rest is scanned where it lies.
        const std::size_t head = FirstCleanEnd(part.substr(0, kCleanEndSearch));
        if (head != 0) {
          pending_.append(part.substr(0, head));
          Scan(pending_.data(), pending_.size());
          pending_.clear();
          part.remove_prefix(head);
          const std::size_t cut = CleanLineEnd(part);  // no line break in it
          Scan(part.data(), cut);
          pending_.assign(part.substr(cut));
          pendingChecked_ = 0;  // at a clean end: no terminator's window open
          heldWindowOpen_ = false;
          return;
        }
        // A line with no clean end yet (one endless word, digits and
        // spaces, "a. a. a.") grows here part by part: only what the new
        // part can have made clean is looked at again, not the whole held
        // line each time, which made such a line cost its length squared.
        pending_.append(part);
        if (pending_.size() < kLongestHeldLine) return;
        const std::size_t cut = HeldLineCut();
        if (cut == 0) return;
        Scan(pending_.data(), cut);
        pending_.erase(0, cut);
        pendingChecked_ = pendingChecked_ > cut ? pendingChecked_ - cut : 0;
        return;
      }
      pending_.append(part.substr(0, firstLf + 1));
      Scan(pending_.data(), pending_.size());
      pending_.clear();
      part.remove_prefix(firstLf + 1);
    }
    const std::size_t cut = CleanEnd(part);
    Scan(part.data(), cut);
    pending_.assign(part.substr(cut));
    pendingChecked_ = 0;  // at a line's start or a clean end
    heldWindowOpen_ = false;
  }

  ScanCounts Finish() {
    Scan(pending_.data(), pending_.size());
    pending_.clear();
    for (std::size_t language = 0; language < 2; ++language) EndSentence(language);
    counts_.editorChars = editor_.Counts().chars;
    counts_.editorCharsWithoutSpaces = editor_.Counts().charsWithoutSpaces;
    counts_.paragraphs = editor_.Counts().paragraphs;
    return counts_;
  }

 private:
  // The first clean end of `text` as CleanEnd cuts a long line, looking
  // only within `text`; 0 when there is none.
  static std::size_t FirstCleanEnd(std::u16string_view text) {
    const UnitKinds& kinds = Kinds();
    for (std::size_t at = 1; at + kLookBehind <= text.size(); ++at) {
      if (text[at] != u' ' || (kinds[text[at - 1]] & detail::kSentenceLetter) == 0) continue;
      bool clear = true;
      for (std::size_t ahead = at; ahead < at + kLookBehind && clear; ++ahead) {
        clear = (kinds[text[ahead]] & detail::kTerminator) == 0 && !IsLowSurrogate(text[ahead]);
      }
      if (clear) return at;
    }
    return 0;
  }

  // Where a piece of `text` ends that can be scanned without what follows:
  // after its last line break, or in a long line at a space after a letter
  // that no terminator follows closely (so that no window of the iterator
  // reaches across it); 0 when there is none yet.
  static std::size_t CleanEnd(std::u16string_view text) {
    const std::size_t lastLf = detail::LastLineFeed(text.data(), text.size());
    if (lastLf != text.size()) return lastLf + 1;
    if (text.size() < kLongestHeldLine) return 0;
    return CleanLineEnd(text);
  }

  // CleanEnd of `text`, a piece of one line, of any length; only ends at
  // `from` or after are looked for (the units before it are known to hold
  // none).
  static std::size_t CleanLineEnd(std::u16string_view text, std::size_t from = 0) {
    if (text.empty()) return 0;
    const UnitKinds& kinds = Kinds();
    std::size_t terminatorAhead = text.size();  // nearest terminator at or after `at`
    for (std::size_t at = text.size() - 1; at > std::max<std::size_t>(from, 1) - 1; --at) {
      if ((kinds[text[at]] & detail::kTerminator) != 0 || IsLowSurrogate(text[at])) {
        terminatorAhead = at;  // a supplementary one may be a terminator
      }
      if (text[at] == u' ' && (kinds[text[at - 1]] & detail::kSentenceLetter) != 0 &&
          terminatorAhead - at >= kLookBehind) {
        return at;
      }
    }
    return 0;
  }

  // The last place where the held line may be cut, looking only from
  // pendingChecked_ on; 0 when there is none. A line that has no clean end
  // as CleanLineEnd finds them (digits and spaces, words joined by no-break
  // spaces) may still be cut wherever no word and no terminator's window
  // crosses: not between two letters, nor inside a surrogate pair, with a
  // letter since the last terminator before the cut (the letter that ends
  // its window), and no terminator in the kLookBehind units after it (whose
  // look behind would reach across). The place past which a part still to
  // come may change the answer, and whether a terminator's window is open
  // there, are kept for the next call, so that each unit is looked at a few
  // times only.
  //
  // The units go by masks of 64 (see unit_masks.h): a block with no
  // terminator, entered with no terminator's window open, keeps it closed,
  // and its places are told apart by its letters alone; only the other
  // blocks are looked at a unit at a time.
  std::size_t HeldLineCut() {
    const std::u16string_view text = pending_;
    const std::size_t from = pendingChecked_;
    const std::size_t size = text.size();
    const std::size_t settled = size > kLookBehind ? size - kLookBehind : 0;
    const std::size_t blocks = (size - from + detail::kMaskUnits - 1) / detail::kMaskUnits;
    // One block more for the end, which counts as a terminator: no cut lies
    // within kLookBehind units of it.
    cutAllowed_.assign(blocks, 0);
    terminators_.assign(blocks + 1, 0);
    const std::size_t endBit = size - from;
    terminators_[endBit / detail::kMaskUnits] |= std::uint64_t{1} << (endBit % detail::kMaskUnits);
    bool windowOpen = heldWindowOpen_;
    std::uint64_t letterBefore = from > 0 && (kinds_[text[from - 1]] & detail::kLetter) != 0;
    for (std::size_t block = 0; block < blocks; ++block) {
      const std::size_t base = from + block * detail::kMaskUnits;
      const std::size_t count = std::min(detail::kMaskUnits, size - base);
      const detail::UnitMasks masks = detail::ClassifyUnits(text.data() + base, count);
      // Terminators and low surrogates (a supplementary one may be a
      // terminator) are among the units the masks leave to the table.
      std::uint64_t terminators = 0;
      for (std::uint64_t others = masks.others; others != 0; others &= others - 1) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(others));
        const char16_t unit = text[base + bit];
        if ((kinds_[unit] & detail::kTerminator) != 0 || IsLowSurrogate(unit)) {
          terminators |= std::uint64_t{1} << bit;
        }
      }
      terminators_[block] |= terminators;
      if (terminators == 0 && !windowOpen) {
        if (settled >= base && settled < base + count) heldWindowOpen_ = false;
        const std::uint64_t wordGoesOn = masks.letters & ((masks.letters << 1) | letterBefore);
        std::uint64_t allowed = ~wordGoesOn;
        if (count < detail::kMaskUnits) allowed &= (std::uint64_t{1} << count) - 1;
        if (base == 0) allowed &= ~std::uint64_t{1};
        cutAllowed_[block] = allowed;
      } else {
        std::uint64_t allowed = 0;
        for (std::size_t bit = 0; bit < count; ++bit) {
          const std::size_t at = base + bit;
          if (at == settled) heldWindowOpen_ = windowOpen;
          const std::uint8_t kind = kinds_[text[at]];
          const bool wordGoesOn = at > 0 && (kinds_[text[at - 1]] & kind & detail::kLetter) != 0;
          const bool terminator = ((terminators >> bit) & 1) != 0;
          if (at > 0 && !windowOpen && !wordGoesOn && !IsLowSurrogate(text[at])) {
            allowed |= std::uint64_t{1} << bit;
          }
          if (terminator) {
            windowOpen = true;
          } else if ((kind & detail::kSentenceLetter) != 0) {
            windowOpen = false;
          }
        }
        cutAllowed_[block] = allowed;
      }
      letterBefore = masks.letters >> 63;
    }
    pendingChecked_ = std::max(from, settled);
    // The last allowed place with no terminator in the kLookBehind units
    // from it: each terminator bars itself and the kLookBehind - 1 places
    // before it.
    static_assert(kLookBehind == 16);
    for (std::size_t block = blocks; block-- > 0;) {
      const std::uint64_t low = terminators_[block];
      const std::uint64_t high = terminators_[block + 1];
      std::uint64_t barred = low;
      std::uint64_t barredFromHigh = high;
      for (const std::size_t shift : {1u, 2u, 4u, 8u}) {
        barred |= (barred >> shift) | (barredFromHigh << (detail::kMaskUnits - shift));
        barredFromHigh |= barredFromHigh >> shift;
      }
      const std::uint64_t cuts = cutAllowed_[block] & ~barred;
      if (cuts != 0) {
        return from + block * detail::kMaskUnits + 63 -
               static_cast<std::size_t>(std::countl_zero(cuts));
      }
    }
    return 0;
  }

  std::int32_t LatinVowelRuns(const char16_t* word, std::size_t length) const {
    std::int32_t runs = 0;
    bool lastWasLatinVowel = false;
    for (std::size_t i = 0; i < length; ++i) {
      const bool latinVowel = (kinds_[word[i]] & detail::kLatinVowel) != 0;
      runs += latinVowel && !lastWasLatinVowel;
      lastWasLatinVowel = latinVowel;
    }
    return runs;
  }

  void EndSentence(std::size_t language) {
    const auto bit = static_cast<std::uint8_t>(1u << language);
    if ((sentenceHasWord_ & bit) != 0) {
      ++(language == kRussian ? counts_.sentencesRussian : counts_.sentencesEnglish);
    }
    if ((sentenceHasWord_ & bit) != 0 && keepLengths_) {
      lengths_[language].push_back(wordsInSentence_[language]);
    }
    wordsInSentence_[language] = 0;
    sentenceHasWord_ = static_cast<std::uint8_t>(sentenceHasWord_ & ~bit);
  }

 public:
  std::vector<std::int32_t> SentenceLengths(Language language) const {
    return language == Language::kRussian   ? lengths_[kRussian]
           : language == Language::kEnglish ? lengths_[kEnglish]
                                            : std::vector<std::int32_t>{};
  }

 private:
  void StartWord() {
    ++wordsInSentence_[kRussian];
    ++wordsInSentence_[kEnglish];
  }

  // Scans text[0 .. size), which starts a line or lies in one after a clean
  // end (see CleanEnd), so that no word crosses its ends.
  //
  // The text goes by masks of 64 units (see unit_masks.h). A word's
  // syllables are its Russian vowels and Latin vowel runs, less a silent e,
  // at least 1: the vowels and runs are summed over the whole text, and only
  // words with no vowel (found as the words whose letters plus their vowels
  // carry past their end) and the rare words that end in a consonant and
  // "e" are told apart. Sentences end only at the few units the masks single
  // out as maybe terminators or line breaks, taken in order.
  void Scan(const char16_t* text, std::size_t size) {
#if defined(GLOSSOMAT_POPCNT_SCAN)
    if (popcnt_) {
      ScanWithPopcnt(text, size);
      return;
    }
#endif
    ScanByMasks(text, size);
  }

#if defined(GLOSSOMAT_POPCNT_SCAN)
  // The same for processors with the popcnt instruction: the scan counts the
  // bits of five masks per 64 units, which otherwise each cost a call.
  [[gnu::target("popcnt")]] void ScanWithPopcnt(const char16_t* text, std::size_t size) {
    ScanByMasks(text, size);
  }
#endif

  [[gnu::always_inline]] inline void ScanByMasks(const char16_t* text, std::size_t size) {
    Cursor cursor;
    std::int64_t vowels = 0;          // Russian vowels and Latin vowel runs
    std::int64_t wordsWithVowel = 0;  // the rest have 1 syllable where they had 0
    std::int64_t silentEs = 0;
    std::int64_t words = 0;
    detail::UnitMasks last;   // the masks of the 64 units before
    std::uint64_t carry = 0;  // a word with a vowel runs on past the last mask
    // The masks are made a batch of blocks at a time, then read in order.
    // One more round past the end when it falls on a whole mask, for the
    // word that ends there.
    std::array<detail::UnitMasks, kBatchBlocks> batch;
    std::size_t batched = 0;  // blocks in the batch
    std::size_t next = 0;     // the batch's next block
    for (std::size_t base = 0; base <= size; base += detail::kMaskUnits) {
      if (next == batched) {
        batched = std::min(kBatchBlocks, (size - base) / detail::kMaskUnits);
        if (batched == 0) {
          batch[0] = detail::ClassifyUnits(text + base, size - base);
          batched = 1;
        } else {
          detail::ClassifyBlocks(text + base, batched, batch.data());
        }
        next = 0;
      }
      const detail::UnitMasks& masks = batch[next++];
      const std::uint64_t letters = masks.letters;
      const std::uint64_t letterBefore = (letters << 1) | (last.letters >> 63);
      const std::uint64_t starts = letters & ~letterBefore;
      const std::uint64_t afterEnds = ~letters & letterBefore;
      words += std::popcount(starts);
      const std::uint64_t latinRuns =
          masks.latinVowels & ~((masks.latinVowels << 1) | (last.latinVowels >> 63));
      vowels += std::popcount(masks.russianVowels) + std::popcount(latinRuns);

      // Adding a word's vowels to its letters carries one past its end.
      const std::uint64_t withVowels = masks.russianVowels | masks.latinVowels;
      std::uint64_t sum = letters + withVowels;
      const std::uint64_t carried = sum < letters ? 1 : 0;
      sum += carry;
      carry = carried | (sum < carry ? 1 : 0);
      wordsWithVowel += std::popcount(sum & afterEnds);

      const std::uint64_t eBefore = (masks.latinE << 1) | (last.latinE >> 63);
      const std::uint64_t consonantTwoBefore =
          (masks.consonantsNotL << 2) | (last.consonantsNotL >> 62);
      for (std::uint64_t ends = afterEnds & eBefore & consonantTwoBefore; ends != 0;
           ends &= ends - 1) {
        const std::size_t end = base + static_cast<std::size_t>(std::countr_zero(ends));
        std::size_t start = end - 2;
        while (start > 0 && (kinds_[text[start - 1]] & detail::kLetter) != 0) --start;
        if (LatinVowelRuns(text + start, end - start) >= 2) ++silentEs;
      }

      std::uint64_t specials = 0;
      for (std::uint64_t others = masks.others; others != 0; others &= others - 1) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(others));
        if ((kinds_[text[base + bit]] & kSpecial) != 0) specials |= std::uint64_t{1} << bit;
      }
      for (; specials != 0; specials &= specials - 1) {
        const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(specials));
        if (at < cursor.next) continue;  // the LF of a CR LF
        StartWords(starts, base, cursor, at);
        EndAt(text, at, size, cursor);
      }
      StartWords(starts, base, cursor, base + detail::kMaskUnits);
      cursor.next = std::max(cursor.next, base + detail::kMaskUnits);
      last = masks;
    }
    counts_.syllables += vowels + (words - wordsWithVowel) - silentEs;
    counts_.words += words;
  }

  static constexpr std::size_t kBatchBlocks = 16;

  // Where Scan stands in the text it scans.
  struct Cursor {
    std::size_t next = 0;       // the units before it are done with
    std::size_t lineStart = 0;  // of the line it is in
    std::size_t windowEnd = 0;  // the units before it were shown to the iterator
  };

  // The words that start in [cursor.next, to) past the iterator's window
  // join the sentence; `starts` holds the word starts of the 64 units from
  // `base`.
  [[gnu::always_inline]] inline void StartWords(std::uint64_t starts, std::size_t base,
                                                const Cursor& cursor, std::size_t to) {
    const std::size_t from = std::max({cursor.next, cursor.windowEnd, base});
    if (from >= to) return;
    const std::size_t low = from - base;
    const std::size_t high = to - base;
    std::uint64_t mask = ~std::uint64_t{0} << low;
    if (high < detail::kMaskUnits) mask &= (std::uint64_t{1} << high) - 1;
    const int started = std::popcount(starts & mask);
    if (started == 0) return;
    sentenceHasWord_ = 0b11;
    wordsInSentence_[kRussian] += started;
    wordsInSentence_[kEnglish] += started;
  }

  // The unit at text[at] that may end a sentence: a line break, a
  // terminator, or a high surrogate that begins either.
  void EndAt(const char16_t* text, std::size_t at, std::size_t size, Cursor& cursor) {
    std::size_t length = 1;
    const std::uint8_t sentenceKind = KindsAt(kinds_, text, at, size, length);
    if ((sentenceKind & detail::kParagraphEnd) != 0) {
      cursor.next = EndLine(text, at, size);
      cursor.lineStart = cursor.next;
    } else if ((sentenceKind & detail::kTerminator) != 0 && at >= cursor.windowEnd) {
      cursor.windowEnd = ScanTerminators(text, at, size, cursor.lineStart);
      cursor.next = at + 1;
    } else {
      cursor.next = at + length;  // a low surrogate is no letter: it goes as it comes
    }
  }

  static constexpr std::uint8_t kSpecial =
      detail::kTerminator | detail::kParagraphEnd | detail::kHighSurrogate;

  // A line break at text[at] ends both languages' sentences after it (CR LF
  // is one break). Returns where the next line starts.
  std::size_t EndLine(const char16_t* text, std::size_t at, std::size_t size) {
    if (keepLengths_) {
      for (std::size_t language = 0; language < 2; ++language) EndSentence(language);
    } else {
      // EndSentence of both at once: a text of short lines ends one per line.
      counts_.sentencesRussian += sentenceHasWord_ & 1;
      counts_.sentencesEnglish += sentenceHasWord_ >> 1;
      wordsInSentence_ = {0, 0};
      sentenceHasWord_ = 0;
    }
    return LineBreakEnd(text, at, size);
  }

  // The terminator at text[at], and any that follow it before the next
  // letter or line break: the iterator is run on the window around them, and
  // its boundaries end sentences, in turn with the letters that begin them.
  // Returns the window's end, up to which the scan counts only words (the
  // line break that may end it included).
  std::size_t ScanTerminators(const char16_t* text, std::size_t at, std::size_t size,
                              std::size_t lineStart) {
    std::size_t from = 0;
    std::size_t end = 0;
    detail::KeptWindows::Found found;
    if (!RepeatsLastWindow(text, at, size, lineStart, from, end, found)) {
      end = WindowAround(text, at, size, lineStart, from, found);
    }
    std::array<std::size_t, 2> next = {0, 0};
    for (std::size_t unit = at; unit < end; ++unit) {
      for (std::size_t language = 0; language < 2; ++language) {
        if (next[language] < found[language].size() &&
            found[language][next[language]] + from == unit) {
          EndSentence(language);
          ++next[language];
        }
      }
      if ((kinds_[text[unit]] & detail::kLetter) != 0) {
        sentenceHasWord_ = 0b11;
        if (unit == 0 || (kinds_[text[unit - 1]] & detail::kLetter) == 0) StartWord();
      }
    }
    return end;
  }

  // Whether the kLookBehind units before the terminator at text[at] and
  // those after it up to the letter that ends its window are the ones the
  // last window was found in: everything ScanTerminators reads to choose a
  // window and its boundaries lies there, so the last answer stands ("a. a.
  // a." asks for one window thirty million times). Sets the window's start,
  // its end and the boundaries then.
  bool RepeatsLastWindow(const char16_t* text, std::size_t at, std::size_t size,
                         std::size_t lineStart, std::size_t& from, std::size_t& end,
                         detail::KeptWindows::Found& found) const {
    if (lastWindowKey_ == 0 || at < lineStart + kLookBehind) return false;
    const std::size_t start = at - kLookBehind;
    if (size - start < lastWindowKey_ ||
        std::memcmp(text + start, lastWindow_.data(), lastWindowKey_ * sizeof(char16_t)) != 0) {
      return false;
    }
    from = at - lastWindowFromBack_;
    end = start + lastWindowKey_;
    found = {lastWindowFound_[0], lastWindowFound_[1]};
    return true;
  }

  // The window around the terminator at text[at] and its boundaries (see
  // ScanTerminators); returns the window's end. Kept for RepeatsLastWindow
  // when all it read lies within its key.
  std::size_t WindowAround(const char16_t* text, std::size_t at, std::size_t size,
                           std::size_t lineStart, std::size_t& windowFrom,
                           detail::KeptWindows::Found& windowFound) {
    std::size_t from = at - abbreviations_.LookBehind(text, lineStart, at);
    std::size_t end = at + 1;
    bool atLineBreak = false;
    bool endsInLetter = false;  // a letter of the Basic Multilingual Plane
    while (end < size) {
      std::size_t length = 1;
      const std::uint8_t kind = KindsAt(kinds_, text, end, size, length);
      if ((kind & detail::kSentenceLetter) != 0) {
        endsInLetter = length == 1;
        end += length;
        break;
      }
      if ((kind & detail::kParagraphEnd) != 0) {
        atLineBreak = true;  // the iterator is shown it; the scan ends the line itself
        break;
      }
      if ((kind & detail::kTerminator) != 0) {
        from = std::min(from, end - abbreviations_.LookBehind(text, lineStart, end));
      }
      end += length;
    }
    const std::size_t shown = atLineBreak ? LineBreakEnd(text, end, size) : end;
    if (from > lineStart && IsLowSurrogate(text[from])) --from;
    // The rules pass over format and extending characters (a soft hyphen, a
    // combining accent): the unit they read before a terminator is the one
    // before those, which the window must hold ("б\u00AD." is "б." to them).
    while (from > lineStart && IsPassedOver(text[from])) --from;

    // The rules read only the class of the letter that ends the window, so
    // one letter of each class stands for all: "о. П" and "о. Р" are one
    // window, and the windows kept are a few hundred, not tens of thousands.
    const char16_t* window = text + from;
    if (endsInLetter && shown - from <= windowCopy_.size()) {
      std::copy(text + from, text + shown - 1, windowCopy_.begin());
      windowCopy_[shown - from - 1] = LetterOfClass(text[shown - 1]);
      window = windowCopy_.data();
    }
    const detail::KeptWindows::Found found = Boundaries(window, shown - from, at - from);
    windowFrom = from;
    windowFound = found;
    // Kept when what was read lies within the kLookBehind units before the
    // terminator and the window, which ends in a letter of its own (not at
    // the end of the text given, nor at a line break, whose CR LF reads on).
    lastWindowKey_ = 0;
    const std::size_t key = end - at + kLookBehind;
    if (endsInLetter && at >= lineStart + kLookBehind && at - from < kLookBehind &&
        key <= lastWindow_.size()) {
      std::copy(text + at - kLookBehind, text + end, lastWindow_.begin());
      lastWindowFromBack_ = at - from;
      for (std::size_t language = 0; language < 2; ++language) {
        lastWindowFound_[language].assign(found[language]);
      }
      windowFound = {lastWindowFound_[0], lastWindowFound_[1]};
      lastWindowKey_ = key;
    }
    return end;
  }

  // The letter that stands for every letter of the sentence-rule class of
  // `letter` (upper, lower or other).
  static char16_t LetterOfClass(char16_t letter) {
    if (letter >= u'a' && letter <= u'z') return u'a';
    if (letter >= u'A' && letter <= u'Z') return u'A';
    switch (u_getIntPropertyValue(letter, UCHAR_SENTENCE_BREAK)) {
      case U_SB_UPPER:
        return u'A';
      case U_SB_LOWER:
        return u'a';
      default:
        return u'\u05D0';  // Hebrew alef, neither upper nor lower
    }
  }

  // Where the line break at text[at] ends (CR LF is one).
  static std::size_t LineBreakEnd(const char16_t* text, std::size_t at, std::size_t size) {
    return text[at] == u'\r' && at + 1 < size && text[at + 1] == u'\n' ? at + 2 : at + 1;
  }

  // The boundaries both languages' iterators find in window[terminator + 1
  // .. size), each as its offset in the window, the end itself left out (it
  // ends only the window, or a line, which the scan ends itself). Short
  // windows repeat in any text ("о. П", "е! Н"), so their answers are kept.
  detail::KeptWindows::Found Boundaries(const char16_t* window, std::size_t size,
                                        std::size_t terminator) {
    if (size > detail::KeptWindows::kLongest) {
      for (std::size_t language = 0; language < 2; ++language) {
        FindBoundaries(*iterators_[language], window, size, terminator, found_[language]);
      }
      return {found_[0], found_[1]};
    }
    const std::u16string_view text(window, size);
    const detail::KeptWindows::Found kept = kept_.Find(text, terminator);
    if (kept[0].data() != nullptr) return kept;
    for (std::size_t language = 0; language < 2; ++language) {
      FindBoundaries(*iterators_[language], window, size, terminator, found_[language]);
    }
    return kept_.Keep(text, terminator, {found_[0], found_[1]});
  }

  static void FindBoundaries(icu::BreakIterator& iterator, const char16_t* window, std::size_t size,
                             std::size_t terminator, std::u16string& found) {
    found.clear();
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUChars(&text, window, static_cast<int64_t>(size), &status);
    iterator.setText(&text, status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU sentence break iterator failed");
    for (std::int32_t boundary = iterator.following(static_cast<std::int32_t>(terminator));
         boundary != icu::BreakIterator::DONE && static_cast<std::size_t>(boundary) < size;
         boundary = iterator.next()) {
      found.push_back(static_cast<char16_t>(boundary));
    }
    utext_close(&text);
  }

  std::array<std::unique_ptr<icu::BreakIterator>, 2> iterators_;
  detail::AbbreviationEnds abbreviations_{{kLocales[kRussian], kLocales[kEnglish]}, kLookBehind};
  detail::KeptWindows kept_;
  std::array<std::u16string, 2> found_;  // the iterators' last answers
  std::array<char16_t, detail::KeptWindows::kLongest> windowCopy_{};
  // The last window's key (see RepeatsLastWindow): the kLookBehind units
  // before its terminator and the window after it; 0 units when none is kept.
  std::array<char16_t, detail::KeptWindows::kLongest> lastWindow_{};
  std::size_t lastWindowKey_ = 0;
  std::size_t lastWindowFromBack_ = 0;  // its start, counted back from the terminator
  std::array<std::u16string, 2> lastWindowFound_;
  std::u16string pending_;          // the text after the last clean end
  std::size_t pendingChecked_ = 0;  // pending_ holds no clean end before this
  bool heldWindowOpen_ = false;     // a terminator's window is open at pendingChecked_
  // HeldLineCut's, a bit a unit from pendingChecked_, kept for their memory.
  std::vector<std::uint64_t> cutAllowed_;
  std::vector<std::uint64_t> terminators_;
  const UnitKinds& kinds_ = Kinds();
  ScanCounts counts_;
  EditorCountScan editor_;
  std::uint8_t sentenceHasWord_ = 0;  // a bit per language
  std::array<std::int32_t, 2> wordsInSentence_ = {0, 0};
  bool keepLengths_;
  std::array<std::vector<std::int32_t>, 2> lengths_;
#if defined(GLOSSOMAT_POPCNT_SCAN)
  // The scan's counting follows the base's kernel table, as its masks do:
  // the scalar kernel keeps the plain code.
  const bool popcnt_ = ActiveKernelPaths().popcnt;
#endif
};

SentenceScan::SentenceScan(bool keepSentenceLengths)
    : impl_(std::make_unique<Impl>(keepSentenceLengths)) {}

std::vector<std::int32_t> SentenceScan::SentenceLengths(Language language) const {
  return impl_->SentenceLengths(language);
}
SentenceScan::~SentenceScan() = default;

void SentenceScan::Feed(std::u16string_view part) {
  impl_->Feed(part);
}

ScanCounts SentenceScan::Finish() {
  return impl_->Finish();
}

ScanCounts ScanText(std::u16string_view text) {
  SentenceScan scan;
  scan.Feed(text);
  return scan.Finish();
}

}  // namespace glossomat::textmetrics
