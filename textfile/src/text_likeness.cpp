#include "text_likeness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "glossomat/engine/char_classes.h"

namespace glossomat::textfile {
namespace {

// Per mille of each letter а..я in Russian prose (ё counted apart).
constexpr std::array<double, 32> kRussianPerMille = {
    80.1, 15.9, 45.4, 17.0, 29.8, 84.5, 9.4, 16.5, 73.5, 12.1, 34.9, 44.0, 32.1, 67.0, 109.7, 28.1,
    47.3, 54.7, 62.6, 26.2, 2.6,  9.7,  4.8, 14.4, 7.3,  3.6,  0.4,  19.0, 17.4, 3.2,  6.4,   20.1};
// Most texts print "е" for "ё", so "ё" is rare in prose; yet a misread
// seldom makes one, so it counts as in the texts that do print it.
constexpr double kYoPerMille = 3.0;

// A text of a word or two has too few letters to judge by each alone: "эх"
// read with the wrong table is "ЩУ", of commoner letters. Pairs of letters
// (the edge of a word counted as one) and the short words themselves tell
// more. Both tables are counted over every form of Debian's hunspell-ru by
// scripts/make_letter_pairs.py.
constexpr int kPairLetters = 34;  // the edge, а..я, ё
constexpr short kRussianPairTenths[kPairLetters][kPairLetters] = {
#include "russian_letter_pairs.inc"
};
constexpr std::u16string_view kRussianShortWords =
#include "russian_short_words.inc"
    ;
constexpr std::size_t kLongestShortWord = 4;
// The least a pair counts: one that no Russian word holds, or one with a
// letter that Russian lacks.
constexpr int kRarestPairTenths = -30;
// Added to the score of the letters alone, which long texts are judged by.
constexpr double kPairWeight = 0.5;
// A Russian word form outright: more than any of its letters could score.
constexpr double kShortWordScorePerLetter = 4.0;
// Cyrillic letters of other languages are rare in the texts this program reads.
constexpr double kOtherCyrillicPerMille = 0.1;
// A letter as common as in a uniform alphabet of 33 scores zero.
constexpr double kUniformPerMille = 1000.0 / 33;

enum class Kind { kAsciiLetter, kLatinLetter, kCyrillicLetter, kOther };

bool IsCyrillic(char16_t c) {
  return c >= 0x400 && c <= 0x4FF;
}
bool IsAsciiLetter(char16_t c) {
  return (c | 0x20) >= u'a' && (c | 0x20) <= u'z';
}
// Letters of windows-1252 outside ASCII: À..ÿ but × and ÷, and Š š Œ œ Ž ž Ÿ ƒ.
bool IsLatinLetter(char16_t c) {
  if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
  return c == 0x160 || c == 0x161 || c == 0x152 || c == 0x153 || c == 0x17D || c == 0x17E ||
         c == 0x178 || c == 0x192;
}

Kind KindOf(char16_t c) {
  if (IsAsciiLetter(c)) return Kind::kAsciiLetter;
  if (IsCyrillic(c)) return Kind::kCyrillicLetter;
  if (IsLatinLetter(c)) return Kind::kLatinLetter;
  return Kind::kOther;
}

// Capitals: Ѐ..Я, and the even code points of Ѡ..ҿ, such as Ґ, which
// windows-1251 reads where IBM866 has "е".
bool IsUpperCyrillic(char16_t c) {
  return (c >= 0x400 && c <= 0x42F) || (c >= 0x460 && c <= 0x4BF && c % 2 == 0);
}

// Prose is mostly small letters; the weight is low, as headings are capitals.
constexpr double kSmallLetterScore = 0.3;

double CyrillicLetterScore(char16_t c) {
  double perMille = kOtherCyrillicPerMille;
  if (c >= 0x430 && c <= 0x44F) perMille = kRussianPerMille[c - 0x430];
  if (c >= 0x410 && c <= 0x42F) perMille = kRussianPerMille[c - 0x410];
  if (c == 0x451 || c == 0x401) perMille = kYoPerMille;
  return std::log(perMille / kUniformPerMille) + (IsUpperCyrillic(c) ? 0.0 : kSmallLetterScore);
}

// The pair table's index of `c`: 0 for the edge of a word, -1 for a
// Cyrillic letter that Russian lacks.
int PairIndex(char16_t c) {
  if (c >= 0x430 && c <= 0x44F) return c - 0x430 + 1;
  if (c >= 0x410 && c <= 0x42F) return c - 0x410 + 1;
  if (c == 0x451 || c == 0x401) return kPairLetters - 1;
  return -1;
}

// The pairs of a Cyrillic word with its edges.
double PairScore(std::u16string_view word) {
  int tenths = 0;
  int previous = 0;
  for (std::size_t i = 0; i <= word.size(); ++i) {
    const int current = i < word.size() ? PairIndex(word[i]) : 0;
    const int pair =
        previous < 0 || current < 0 ? kRarestPairTenths : kRussianPairTenths[previous][current];
    tenths += std::max(pair, kRarestPairTenths);
    previous = current;
  }
  return kPairWeight * tenths / 10;
}

// Whether `word`, in small letters, is a Russian word form of up to
// kLongestShortWord letters.
bool IsRussianShortWord(std::u16string_view word) {
  static const std::unordered_set<std::u16string_view> words = [] {
    std::unordered_set<std::u16string_view> set;
    for (std::size_t start = 0; start < kRussianShortWords.size();) {
      const std::size_t end = kRussianShortWords.find(u' ', start);
      set.insert(kRussianShortWords.substr(start, end - start));
      start = end + 1;
    }
    return set;
  }();
  if (word.size() > kLongestShortWord) return false;
  char16_t small[kLongestShortWord];
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char16_t c = word[i];
    small[i] = c >= 0x410 && c <= 0x42F ? static_cast<char16_t>(c + 0x20)
               : c == 0x401             ? char16_t{0x451}
                                        : c;
  }
  return words.contains(std::u16string_view(small, word.size()));
}

// Punctuation that Russian and English typography use; anything else outside
// ASCII that is no letter is a symbol that prose rarely holds.
bool IsCommonPunctuation(char16_t c) {
  switch (c) {
    case 0xA0:    // no-break space
    case 0xAB:    // «
    case 0xBB:    // »
    case 0xB0:    // °
    case 0xA7:    // §
    case 0xA9:    // ©
    case 0x2013:  // –
    case 0x2014:  // —
    case 0x2026:  // …
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2116:  // №
      return true;
    default:
      return false;
  }
}

constexpr double kSymbolPenalty = -3.0;
constexpr double kMixedScriptPenalty = -4.0;  // per non-ASCII letter in such a word
constexpr double kCapitalInsidePenalty = -3.0;
constexpr double kLatinAmongAsciiScore = 1.0;
constexpr double kLatinWithoutAsciiPenalty = -2.0;
// Per letter of a Cyrillic word of two letters or more without a vowel, as
// the wrong table gives ("нрвр" for "ОТЧЁТ"); abbreviations pay it too.
constexpr double kNoVowelPenalty = -1.5;

// One word: a run of letters of any kind.
double WordScore(std::u16string_view word) {
  int ascii = 0, latin = 0, cyrillic = 0;
  for (const char16_t c : word) {
    const Kind kind = KindOf(c);
    ascii += kind == Kind::kAsciiLetter;
    latin += kind == Kind::kLatinLetter;
    cyrillic += kind == Kind::kCyrillicLetter;
  }
  if (latin + cyrillic == 0) return 0;
  if (cyrillic > 0 && ascii + latin > 0) return kMixedScriptPenalty * (latin + cyrillic);
  if (latin > 0)
    return latin * (ascii >= latin ? kLatinAmongAsciiScore : kLatinWithoutAsciiPenalty);
  double score = 0;
  if (IsRussianShortWord(word)) {
    score += kShortWordScorePerLetter * static_cast<double>(word.size());
  }
  if (word.size() >= 2 && std::none_of(word.begin(), word.end(), IsRussianVowel)) {
    score += kNoVowelPenalty * static_cast<double>(word.size());
  } else {
    // Not for a word without a vowel, which pays for that already, as an
    // abbreviation does, whose letters pair as no word's do.
    score += PairScore(word);
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    score += CyrillicLetterScore(word[i]);
    // A capital after a small letter: a misread, not a name or an acronym.
    if (i > 0 && IsUpperCyrillic(word[i]) && !IsUpperCyrillic(word[i - 1])) {
      score += kCapitalInsidePenalty;
    }
  }
  return score;
}

}  // namespace

double TextLikeness(std::u16string_view text) {
  double score = 0;
  std::size_t wordStart = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool letter = i < text.size() && KindOf(text[i]) != Kind::kOther;
    if (letter) continue;
    if (i > wordStart) score += WordScore(text.substr(wordStart, i - wordStart));
    wordStart = i + 1;
    if (i < text.size() && text[i] >= 0x80 && !IsCommonPunctuation(text[i])) {
      score += kSymbolPenalty;
    }
  }
  return score;
}

}  // namespace glossomat::textfile
