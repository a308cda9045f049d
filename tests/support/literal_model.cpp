/*
 * Works out the statistics, word lists and progress values that the engine's results are compared
 * with. RunLiteralModel frames the text with spaces, walks it once, and uses the range tests to
 * count characters and find where words begin and end. Finished words are folded, then either
 * counted as stop words or entered in a list in order of first appearance. That list is written
 * out as lines, then sorted by count and written out again.
 */
#include "literal_model.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include "glossomat/engine/progress_percent.h"

namespace glossomat::testing {
namespace {

// A 64-bit mantissa marks the x87 extended format; other long double formats may round a quotient
// differently.
constexpr bool kLongDoubleIsX87 = LDBL_MANT_DIG == 64;

// The signs between "A" and "я" that are not letters.
bool IsSignAmongLetters(char16_t c) {
  // U+00AD, the soft hyphen, is left out of the signs, so it counts as a letter and does not split
  // a word.
  return (c >= 0x005B && c <= 0x0060) || (c >= 0x007B && c <= 0x00BF && c != 0x00AD) ||
         c == 0x00D7 || c == 0x00F7;
}
bool InLetterRange(char16_t c) {
  // «ё» lies just past «я» and is added by hand. The range also holds letters such as «é», which
  // count as letters but as neither Latin nor Russian.
  return ((c >= 0x0041 && c <= 0x044F) || c == 0x0451) && !IsSignAmongLetters(c);
}
bool InLatinRange(char16_t c) {
  return (c >= 0x0041 && c <= 0x005A) || (c >= 0x0061 && c <= 0x007A);
}
bool InRussianRange(char16_t c) {
  return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}
bool InDigitRange(char16_t c) {
  return c >= 0x0030 && c <= 0x0039;
}

std::u16string Fold(std::u16string_view word) {
  std::u16string out;
  for (char16_t c : word) {
    // Capitals sit 32 below their small letters, except «Ё», which is 80 below. Other characters
    // stay as they are, so the length never changes.
    if (c >= 0x0410 && c <= 0x042F)
      c = static_cast<char16_t>(c + 32);
    else if (c == 0x0401)
      c = 0x0451;
    else if (c >= 0x0041 && c <= 0x005A)
      c = static_cast<char16_t>(c + 32);
    out += c;
  }
  return out;
}

const std::u16string_view kModelStopWords[] = {
    u"и",   u"в",  u"с",   u"на", u"не",  u"для", u"или", u"он",  u"она", u"они",
    u"это", u"но", u"как", u"по", u"его", u"из",  u"все", u"а",   u"что", u"при",
    u"вот", u"о",  u"к",   u"ж",  u"во",  u"мы",  u"них", u"так", u"от",  u"же",
    u"эта", u"у",  u"то",  u"за", u"до",  u"эй",  u"ни",  u"да",  u"бы"};

std::u16string Decimal(long long value) {
  std::u16string out;
  for (char c : std::to_string(value)) out += static_cast<char16_t>(c);
  return out;
}

std::vector<std::u16string> Lines(const std::vector<std::u16string>& words,
                                  const std::vector<long long>& counts) {
  std::vector<std::u16string> lines;
  for (std::size_t i = 0; i < words.size(); ++i)
    lines.push_back(words[i] + u" - " + Decimal(counts[i]));
  return lines;
}

}  // namespace

int ModelPercent(long long k, long long n) {
  if constexpr (kLongDoubleIsX87) {
    // volatile has the quotient stored before it is multiplied, so the two steps are not merged.
    // In the default rounding mode halves go to even: 1 of 8 is 12.5 and gives 12.
    volatile long double q = static_cast<long double>(k) / static_cast<long double>(n);
    volatile long double p = q * 100.0L;
    return static_cast<int>(std::nearbyint(p));
  } else {
    return ProgressPercent(k, n);
  }
}

ModelResult RunLiteralModel(std::u16string_view text) {
  ModelResult result;
  std::u16string padded = u" ";
  padded.append(text).append(u" a");
  const long long length = static_cast<long long>(text.size());
  // The frame adds three characters, but the walk stops one short of the last, the "a". Its final
  // step reads the space before it, which closes a word that ends the text.
  const long long n = length + 3;
  const auto at = [&](long long position) {
    // Positions count from 1, so position 1 is the leading space.
    return padded[static_cast<std::size_t>(position - 1)];
  };

  std::vector<std::u16string> words;  // in order of first appearance
  std::vector<long long> counts;
  std::map<std::u16string, std::size_t> firstPlace;  // a word's index in `words`
  bool inWord = false;
  long long wordStart = 0, spacesSeen = 0, letters = 0, digits = 0, latin = 0, russian = 0,
            commas = 0, fullStops = 0, wordCount = 0, stopHits = 0;
  for (long long k = 0; k < n; ++k) {
    result.passProgress.push_back(ModelPercent(k, n));
    // Steps 0 and 1 both read the leading space. With the trailing one, that makes three spaces
    // that are not the text's own, hence the 3 in the figures below.
    const char16_t c = at(k < 1 ? 1 : k);
    if (!inWord && InLetterRange(c)) {
      inWord = true;
      wordStart = k;
    }
    if (inWord && !InLetterRange(c)) {
      inWord = false;
      std::u16string w;
      // k stands on the first non-letter, so the word ends at k - 1. For «кот» it starts at 2 and
      // closes at 5, taking positions 2 to 4.
      for (long long i = wordStart; i <= k - 1; ++i) w += at(i);
      w = Fold(w);
      // Stop words count here too, so Words is StopWordHits plus the sum of the listed counts.
      ++wordCount;
      bool isStop = false;
      for (auto stop : kModelStopWords) isStop = isStop || w == stop;
      if (isStop) {
        ++stopHits;
      } else {
        // words.size() is the index a new word is about to take; a known word keeps its first one.
        const auto [place, isNew] = firstPlace.try_emplace(w, words.size());
        if (isNew) {
          words.push_back(w);
          counts.push_back(1);
        } else {
          ++counts[place->second];
        }
      }
    }
    if (c == u' ') ++spacesSeen;
    if (InLetterRange(c)) ++letters;
    if (InDigitRange(c)) ++digits;
    if (InLatinRange(c)) ++latin;
    if (InRussianRange(c)) ++russian;
    if (c == u',') ++commas;
    if (c == u'.') ++fullStops;
  }
  TTextStats& s = result.stats;
  s.TotalChars = static_cast<int>(length);
  s.Spaces = static_cast<int>(spacesSeen - 3);
  s.CharsWithoutSpaces = static_cast<int>(length - spacesSeen + 3);
  s.Letters = static_cast<int>(letters);
  s.RussianLetters = static_cast<int>(russian);
  s.LatinLetters = static_cast<int>(latin);
  s.Digits = static_cast<int>(digits);
  s.Commas = static_cast<int>(commas);
  s.FullStops = static_cast<int>(fullStops);
  s.OtherChars = static_cast<int>(length - fullStops - commas - digits - letters - spacesSeen + 3);
  s.Words = static_cast<int>(wordCount);
  s.DistinctWords = static_cast<int>(words.size());
  s.StopWordHits = static_cast<int>(stopHits);
  result.firstAppearanceLines = Lines(words, counts);

  // The ordering makes one pass per entry and reports before each.
  const long long entries = static_cast<long long>(words.size());
  for (long long pass = 0; pass < entries; ++pass) {
    // Dividing by entries + 1 keeps the last pass below the whole: three entries give 0, 25 and
    // 50. An empty list reports nothing.
    result.orderingProgress.push_back(ModelPercent(pass, entries + 1));
  }
  // By count from the largest, equal counts in order of first appearance.
  std::vector<std::size_t> order(words.size());
  // Sorting indices keeps each word with its count: counts 1, 3, 1 give the order 1, 0, 2.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
  std::vector<std::u16string> orderedWords;
  std::vector<long long> orderedCounts;
  for (const std::size_t i : order) {
    orderedWords.push_back(words[i]);
    orderedCounts.push_back(counts[i]);
  }
  result.orderedLines = Lines(orderedWords, orderedCounts);
  return result;
}

std::vector<int> WithoutRepeats(std::vector<int> progress) {
  // std::unique drops only neighbouring equals, which is enough because the percentages never fall
  // within one sequence.
  progress.erase(std::unique(progress.begin(), progress.end()), progress.end());
  return progress;
}

}  // namespace glossomat::testing
