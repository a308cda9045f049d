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
// The units kept before where a scan stopped, for the terminators after it
// to look back at: kLookBehind, and room for the format and extending
// characters the rules pass over before those.
constexpr std::size_t kHistory = 64;
// How much of a part's start is joined to the units held from the part
// before: enough to scan past the join and leave kHistory units behind.
constexpr std::size_t kJoin = 4 * 64;
// WindowCloses has not looked for the last closing unit yet.
constexpr std::size_t kNotLookedFor = ~std::size_t{0};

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
[[gnu::always_inline]] inline std::uint8_t KindsAt(const UnitKinds& kinds, const char16_t* text,
                                                   std::size_t at, std::size_t size,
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

// Whether a[0 .. count) and b[0 .. count) hold the same units, count >= 8:
// compares of eight units each, which the compiler makes two loads and a
// test (a terminator of "a. a. a." compares its key once; a call to memcmp
// cost more than all the rest of its work).
[[gnu::always_inline]] inline bool SameUnits(const char16_t* a, const char16_t* b,
                                             std::size_t count) {
  constexpr std::size_t kEight = 8 * sizeof(char16_t);
  for (std::size_t at = 0; at + 8 < count; at += 8) {
    if (std::memcmp(a + at, b + at, kEight) != 0) return false;
  }
  return std::memcmp(a + count - 8, b + count - 8, kEight) == 0;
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
    if (part.empty()) return;
    std::size_t from = 0;  // where the part is scanned in place
    if (fed_ > 0) {
      // The units held since the last part, after the few before them that
      // their terminators look back at, are joined to as much of this
      // part's start as the scan needs to pass the join; the rest of the
      // part is then scanned where it lies, its own units before it to look
      // back at. A terminator whose window is still open holds the join
      // longer, by twice as much each time.
      std::size_t taken = 0;
      for (;;) {
        const std::size_t more = std::min(part.size() - taken, std::max(kJoin, pending_.size()));
        pending_.append(part.substr(taken, more));
        taken += more;
        const std::size_t left = pending_.size() - ScanPending(false);
        if (left + kHistory <= taken) {
          from = taken - left;
          break;
        }
        if (taken == part.size()) {
          Hold(pending_, history_, pendingAt_);
          fed_ += part.size();
          return;
        }
      }
    }
    const std::size_t end = ScanSome(part.data(), from, part.size(), fed_, false);
    Hold(part, end, fed_);
    fed_ += part.size();
  }

  ScanCounts Finish() {
    ScanPending(true);
    pending_.clear();
    for (std::size_t language = 0; language < 2; ++language) EndSentence(language);
    counts_.editorChars = editor_.Counts().chars;
    counts_.editorCharsWithoutSpaces = editor_.Counts().charsWithoutSpaces;
    counts_.paragraphs = editor_.Counts().paragraphs;
    return counts_;
  }

 private:
  // Scans pending_ on from its units scanned already; returns where it
  // stopped, which the units before then count as.
  std::size_t ScanPending(bool toTheEnd) {
    history_ = ScanSome(pending_.data(), history_, pending_.size(), pendingAt_, toTheEnd);
    return history_;
  }

  // Keeps text[end ..), which `text` could not be scanned to yet, and the
  // kHistory units before it to look back at; text[0] lies at `at`.
  void Hold(std::u16string_view text, std::size_t end, std::uint64_t at) {
    const std::size_t before = std::min(kHistory, end);
    if (text.data() == pending_.data()) {
      pending_.erase(0, end - before);
    } else {
      pending_.assign(text.substr(end - before));
    }
    pendingAt_ = at + end - before;
    history_ = before;
  }

  // Whether the window of the terminator at text[terminator] ends before
  // text[size - 1]: some unit after it closes it (a letter of the sentence
  // rules, or a line break, which the unit after it completes). `closer` is
  // the last such unit, looked for once a scan; text[0] lies at `at`. What
  // a look found none in is kept, so that a window open over many parts is
  // looked through once.
  bool WindowCloses(const char16_t* text, std::size_t terminator, std::size_t size,
                    std::uint64_t at, std::size_t& closer) {
    if (closer == kNotLookedFor) {
      closer = terminator;          // none after it, unless one is found
      std::size_t upTo = size - 1;  // the units from upTo on are looked at
      while (upTo > terminator + 1) {
        if (at + upTo > noCloserFrom_ && at + upTo <= noCloserTo_) {
          upTo = noCloserFrom_ <= at + terminator + 1 ? terminator + 1 : noCloserFrom_ - at;
          continue;
        }
        --upTo;
        if ((kinds_[text[upTo]] & (detail::kSentenceLetter | detail::kParagraphEnd)) != 0) {
          closer = upTo;
          break;
        }
      }
      if (closer == terminator) {
        noCloserFrom_ = at + terminator + 1;
        noCloserTo_ = at + size - 1;
      }
    }
    return terminator < closer;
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

  // Scans text[begin ..), whose units before begin were scanned already
  // (the ones terminators look back at), and returns where it stopped;
  // text[0] lies at `at` in the whole text, and the scan goes on from
  // where the last one stopped, a word or a sentence and all.
  //
  // The text goes by masks of 64 units (see unit_masks.h). A word's
  // syllables are its Russian vowels and Latin vowel runs, less a silent e,
  // at least 1: the vowels and runs are summed over the whole text, and only
  // words with no vowel (found as the words whose letters plus their vowels
  // carry past their end) and the rare words that end in a consonant and
  // "e" are told apart. Sentences end only at the few units the masks single
  // out as maybe terminators or line breaks, taken in order.
  //
  // Unless `toTheEnd`, only whole blocks of 64 are scanned, none past
  // text[size - 2] (a CR LF or a surrogate pair is read on), and none whose
  // last terminator's window is still open at text[size - 1]: the next
  // part may change those.
  std::size_t ScanSome(const char16_t* text, std::size_t begin, std::size_t size, std::uint64_t at,
                       bool toTheEnd) {
#if defined(GLOSSOMAT_POPCNT_SCAN)
    if (popcnt_) return ScanWithPopcnt(text, begin, size, at, toTheEnd);
#endif
    return ScanByMasks(text, begin, size, at, toTheEnd);
  }

#if defined(GLOSSOMAT_POPCNT_SCAN)
  // The same for processors with the popcnt instruction: the scan counts the
  // bits of five masks per 64 units, which otherwise each cost a call.
  [[gnu::target("popcnt")]] std::size_t ScanWithPopcnt(const char16_t* text, std::size_t begin,
                                                       std::size_t size, std::uint64_t at,
                                                       bool toTheEnd) {
    return ScanByMasks(text, begin, size, at, toTheEnd);
  }
#endif

  // Where a unit of the whole text lies in a text whose first unit lies at
  // `at` (0 for one before it).
  static std::size_t Within(std::uint64_t unit, std::uint64_t at) {
    return unit > at ? static_cast<std::size_t>(unit - at) : 0;
  }

  [[gnu::always_inline]] inline std::size_t ScanByMasks(const char16_t* text, std::size_t begin,
                                                        std::size_t size, std::uint64_t at,
                                                        bool toTheEnd) {
    Cursor cursor;
    cursor.next = std::max(begin, Within(nextAt_, at));
    cursor.windowEnd = Within(windowEndAt_, at);
    cursor.lineStart = Within(lineStartAt_, at);
    const std::size_t lineStartGiven = cursor.lineStart;
    std::int64_t vowels = 0;          // Russian vowels and Latin vowel runs
    std::int64_t wordsWithVowel = 0;  // the rest have 1 syllable where they had 0
    std::int64_t silentEs = 0;
    std::int64_t words = 0;
    detail::UnitMasks last = last_;     // the masks of the 64 units before
    std::uint64_t carry = carry_;       // a word with a vowel runs on past the last mask
    std::int64_t wordRuns = wordRuns_;  // Latin vowel runs of the word the last mask ends in
    // The masks are made a batch of blocks at a time, then read in order.
    // To the end, one more round past it when it falls on a whole mask, for
    // the word that ends there.
    const std::size_t stop =
        toTheEnd ? size
                 : begin + (size > begin + 1 ? (size - 1 - begin) / detail::kMaskUnits : 0) *
                               detail::kMaskUnits;
    std::size_t closer = kNotLookedFor;
    std::array<detail::UnitMasks, kBatchBlocks> batch;
    std::size_t batched = 0;  // blocks in the batch
    std::size_t next = 0;     // the batch's next block
    std::size_t base = begin;
    for (; toTheEnd ? base <= size : base < stop; base += detail::kMaskUnits) {
      if (next == batched) {
        batched = std::min(kBatchBlocks, (stop - base) / detail::kMaskUnits);
        if (batched == 0) {
          batch[0] = detail::ClassifyUnits(text + base, size - base);
          batched = 1;
        } else {
          detail::ClassifyBlocks(text + base, batched, batch.data());
        }
        next = 0;
      }
      const detail::UnitMasks& masks = batch[next];
      if ((masks.letters | masks.others | (last.letters >> 63) | carry) == 0) {
        // No letter, no word ending at its start, nothing that may end a
        // sentence: the block adds nothing but its place ("1 1 1").
        ++next;
        cursor.next = std::max(cursor.next, base + detail::kMaskUnits);
        last = masks;
        continue;
      }
      std::uint64_t specials = 0;
      std::uint64_t terminators = 0;  // and high surrogates, which may begin one
      for (std::uint64_t others = masks.others; others != 0; others &= others - 1) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(others));
        const std::uint8_t kind = kinds_[text[base + bit]];
        if ((kind & kSpecial) != 0) specials |= std::uint64_t{1} << bit;
        if ((kind & (detail::kTerminator | detail::kHighSurrogate)) != 0) {
          terminators |= std::uint64_t{1} << bit;
        }
      }
      if (!toTheEnd && terminators != 0 &&
          !WindowCloses(text, base + 63 - static_cast<std::size_t>(std::countl_zero(terminators)),
                        size, at, closer)) {
        break;  // this block waits for the part that ends the window
      }
      ++next;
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

      // A word that ends in a consonant and "e" has a silent e when it has
      // two Latin vowel runs or more: those since its start in this mask,
      // and, when it started before, those it had then.
      const std::uint64_t eBefore = (masks.latinE << 1) | (last.latinE >> 63);
      const std::uint64_t consonantTwoBefore =
          (masks.consonantsNotL << 2) | (last.consonantsNotL >> 62);
      for (std::uint64_t ends = afterEnds & eBefore & consonantTwoBefore; ends != 0;
           ends &= ends - 1) {
        const std::uint64_t below = (ends & -ends) - 1;  // the units before the end
        const std::uint64_t startsBelow = starts & below;
        std::int64_t runs = 0;
        if (startsBelow != 0) {
          const int start = 63 - std::countl_zero(startsBelow);
          runs = std::popcount(latinRuns & below & (~std::uint64_t{0} << start));
        } else {
          runs = wordRuns + std::popcount(latinRuns & below);
        }
        if (runs >= 2) ++silentEs;
      }
      if (starts != 0) {
        wordRuns = std::popcount(latinRuns >> (63 - std::countl_zero(starts)));
      } else {
        wordRuns += std::popcount(latinRuns);
      }

      for (; specials != 0; specials &= specials - 1) {
        const std::size_t unit = base + static_cast<std::size_t>(std::countr_zero(specials));
        if (unit < cursor.next) continue;  // the LF of a CR LF
        StartWords(starts, base, cursor, unit);
        // A terminator that repeats the last window ("a. a. a.") takes its
        // steps here, without the calls of EndAt and ScanTerminators.
        if ((kinds_[text[unit]] & kSpecial) == detail::kTerminator && unit >= cursor.windowEnd &&
            RepeatsLastKey(text, unit, size, cursor.lineStart)) {
          ReplayLastWindow();
          cursor.windowEnd = unit - kLookBehind + lastWindowKey_;
          cursor.next = unit + 1;
          continue;
        }
        EndAt(text, unit, size, cursor);
      }
      StartWords(starts, base, cursor, base + detail::kMaskUnits);
      cursor.next = std::max(cursor.next, base + detail::kMaskUnits);
      last = masks;
    }
    counts_.syllables += vowels + (words - wordsWithVowel) - silentEs;
    counts_.words += words;
    last_ = last;
    carry_ = carry;
    wordRuns_ = wordRuns;
    nextAt_ = at + cursor.next;
    windowEndAt_ = at + cursor.windowEnd;
    if (cursor.lineStart != lineStartGiven) lineStartAt_ = at + cursor.lineStart;
    return toTheEnd ? size : base;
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
    if (RepeatsLastWindow(text, at, size, lineStart, from, end, found)) {
      ReplayLastWindow();
      return end;
    }
    end = WindowAround(text, at, size, lineStart, from, found);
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

  // What ScanTerminators does over the last window kept, in its order, one
  // step per unit that ends a sentence or is a letter: all of it reads only
  // the window's key, so a terminator that repeats it takes its steps
  // without a look at the text or the boundaries.
  enum Step : std::uint8_t {
    kEndsRussian = 1,
    kEndsEnglish = 2,
    kLetterStep = 4,
    kWordStartStep = 8,
  };

  [[gnu::always_inline]] inline void ReplayLastWindow() {
    for (std::size_t step = 0; step < lastWindowSteps_; ++step) {
      const std::uint8_t kind = lastWindowStep_[step];
      if ((kind & kEndsRussian) != 0) EndSentence(kRussian);
      if ((kind & kEndsEnglish) != 0) EndSentence(kEnglish);
      if ((kind & kLetterStep) != 0) {
        sentenceHasWord_ = 0b11;
        if ((kind & kWordStartStep) != 0) StartWord();
      }
    }
  }

  // The steps of the window text[at .. end) starting at text[from], with
  // the boundaries `found` (the loop of ScanTerminators, written down).
  void KeepSteps(const char16_t* text, std::size_t at, std::size_t end, std::size_t from,
                 const detail::KeptWindows::Found& found) {
    lastWindowSteps_ = 0;
    std::array<std::size_t, 2> next = {0, 0};
    for (std::size_t unit = at; unit < end; ++unit) {
      std::uint8_t kind = 0;
      for (std::size_t language = 0; language < 2; ++language) {
        if (next[language] < found[language].size() &&
            found[language][next[language]] + from == unit) {
          kind |= language == kRussian ? kEndsRussian : kEndsEnglish;
          ++next[language];
        }
      }
      if ((kinds_[text[unit]] & detail::kLetter) != 0) {
        kind |= kLetterStep;
        if (unit == 0 || (kinds_[text[unit - 1]] & detail::kLetter) == 0) kind |= kWordStartStep;
      }
      if (kind != 0) lastWindowStep_[lastWindowSteps_++] = kind;
    }
  }

  // Whether the units around the terminator at text[at] are the last
  // window's key (see RepeatsLastWindow).
  [[gnu::always_inline]] inline bool RepeatsLastKey(const char16_t* text, std::size_t at,
                                                    std::size_t size, std::size_t lineStart) const {
    if (lastWindowKey_ == 0 || at < lineStart + kLookBehind) return false;
    const std::size_t start = at - kLookBehind;
    return size - start >= lastWindowKey_ &&
           SameUnits(text + start, lastWindow_.data(), lastWindowKey_);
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
    if (!RepeatsLastKey(text, at, size, lineStart)) return false;
    const std::size_t start = at - kLookBehind;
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
      KeepSteps(text, at, end, from, windowFound);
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
  // Its steps (see ReplayLastWindow): at most one a unit after the terminator.
  std::array<std::uint8_t, detail::KeptWindows::kLongest> lastWindowStep_{};
  std::size_t lastWindowSteps_ = 0;
  // What the next part's scan goes on from: the units held (see Hold),
  // where they lie in the whole text, and how many of them are scanned.
  std::u16string pending_;
  std::uint64_t pendingAt_ = 0;
  std::size_t history_ = 0;
  std::uint64_t fed_ = 0;  // units fed before the part being fed
  // Where the scan stands, in the whole text (see Cursor), and the masks,
  // carry and Latin vowel runs of the 64 units it scanned last.
  std::uint64_t nextAt_ = 0;
  std::uint64_t windowEndAt_ = 0;
  std::uint64_t lineStartAt_ = 0;
  detail::UnitMasks last_;
  std::uint64_t carry_ = 0;
  std::int64_t wordRuns_ = 0;
  // The units [noCloserFrom_, noCloserTo_) of the whole text hold nothing
  // that closes a terminator's window (see WindowCloses).
  std::uint64_t noCloserFrom_ = 0;
  std::uint64_t noCloserTo_ = 0;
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
