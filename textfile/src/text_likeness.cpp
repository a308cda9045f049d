#include "text_likeness.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "glossomat/char_classes.h"

namespace glossomat::textfile {
namespace {

// Per mille of each letter а..я in Russian prose (ё counted apart).
constexpr std::array<double, 32> kRussianPerMille = {
    80.1, 15.9, 45.4, 17.0, 29.8, 84.5, 9.4, 16.5, 73.5, 12.1, 34.9, 44.0, 32.1, 67.0, 109.7, 28.1,
    47.3, 54.7, 62.6, 26.2, 2.6,  9.7,  4.8, 14.4, 7.3,  3.6,  0.4,  19.0, 17.4, 3.2,  6.4,   20.1};
constexpr double kYoPerMille = 0.4;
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

bool IsUpperCyrillic(char16_t c) {
  return (c >= 0x400 && c <= 0x42F);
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
  if (word.size() >= 2 && std::none_of(word.begin(), word.end(), IsRussianVowel)) {
    score += kNoVowelPenalty * static_cast<double>(word.size());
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
