#include "unit_masks_avx2.h"

#include <immintrin.h>

#include "glossomat/char_classes.h"

namespace glossomat::textmetrics::detail {
namespace {

// Each lane's unit in [first, last], as all ones or zero.
[[gnu::always_inline]] inline __m256i InRange(__m256i units, char16_t first, char16_t last) {
  const __m256i offset = _mm256_sub_epi16(units, _mm256_set1_epi16(static_cast<short>(first)));
  const __m256i over =
      _mm256_subs_epu16(offset, _mm256_set1_epi16(static_cast<short>(last - first)));
  return _mm256_cmpeq_epi16(over, _mm256_setzero_si256());
}

[[gnu::always_inline]] inline __m256i Is(__m256i units, char16_t c) {
  return _mm256_cmpeq_epi16(units, _mm256_set1_epi16(static_cast<short>(c)));
}

struct Lanes {
  __m256i letters, russianVowels, latinVowels, latinE, consonantsNotL, others;
};

// The classes of sixteen units, each lane all ones or zero: the same tests
// as the SSE2 code of unit_masks.cpp.
[[gnu::always_inline]] inline Lanes ClassifySixteen(__m256i c) {
  Lanes lanes;
  const __m256i signs = _mm256_or_si256(
      _mm256_or_si256(
          InRange(c, kAsciiSignsFirst, kAsciiSignsLast),
          _mm256_andnot_si256(Is(c, kSoftHyphen), InRange(c, kLatin1SignsFirst, kLatin1SignsLast))),
      _mm256_or_si256(Is(c, kMultiplicationSign), Is(c, kDivisionSign)));
  lanes.letters = _mm256_andnot_si256(
      signs, _mm256_or_si256(InRange(c, kLetterFirst, kLetterLast), Is(c, kSmallYo)));

  const __m256i small = _mm256_or_si256(c, _mm256_set1_epi16(0x20));
  const __m256i latin = InRange(small, kLatinSmallFirst, kLatinSmallLast);
  lanes.latinE = Is(small, u'e');
  lanes.latinVowels =
      _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(Is(small, u'a'), lanes.latinE),
                                      _mm256_or_si256(Is(small, u'i'), Is(small, u'o'))),
                      _mm256_or_si256(Is(small, u'u'), Is(small, u'y')));
  lanes.consonantsNotL =
      _mm256_andnot_si256(_mm256_or_si256(lanes.latinVowels, Is(small, u'l')), latin);

  const __m256i russian = InRange(c, u'А', u'я');
  const __m256i letter =
      _mm256_and_si256(_mm256_sub_epi16(c, _mm256_set1_epi16(0x410)), _mm256_set1_epi16(0x1F));
  const auto same = [letter](char16_t small) {
    return _mm256_cmpeq_epi16(letter, _mm256_set1_epi16(static_cast<short>(small - u'а')));
  };
  const __m256i vowel =
      _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(same(u'а'), same(u'е')),
                                      _mm256_or_si256(same(u'и'), same(u'о'))),
                      _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(same(u'у'), same(u'ы')),
                                                      _mm256_or_si256(same(u'э'), same(u'ю'))),
                                      same(u'я')));
  lanes.russianVowels = _mm256_or_si256(_mm256_and_si256(russian, vowel),
                                        _mm256_or_si256(Is(c, kCapitalYo), Is(c, kSmallYo)));

  // The only units below U+0080 that end sentences or lines.
  const __m256i asciiEnds =
      _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(Is(c, u'.'), Is(c, u'!')), Is(c, u'?')),
                      _mm256_or_si256(Is(c, u'\r'), Is(c, u'\n')));
  lanes.others =
      _mm256_andnot_si256(lanes.letters, _mm256_or_si256(asciiEnds, InRange(c, 0x80, 0xFFFF)));
  return lanes;
}

// Thirty-two lanes of all ones or zero, two vectors of sixteen, as 32 bits:
// the pack interleaves the halves of the two, which the permute undoes.
[[gnu::always_inline]] inline std::uint64_t Bits(__m256i low, __m256i high) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8);
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(packed));
}

}  // namespace

UnitMasks ClassifySixtyFourAvx2(const char16_t* units) {
  UnitMasks masks;
  for (std::size_t at = 0; at < kMaskUnits; at += 32) {
    const Lanes low =
        ClassifySixteen(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + at)));
    const Lanes high =
        ClassifySixteen(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + at + 16)));
    masks.letters |= Bits(low.letters, high.letters) << at;
    masks.russianVowels |= Bits(low.russianVowels, high.russianVowels) << at;
    masks.latinVowels |= Bits(low.latinVowels, high.latinVowels) << at;
    masks.latinE |= Bits(low.latinE, high.latinE) << at;
    masks.consonantsNotL |= Bits(low.consonantsNotL, high.consonantsNotL) << at;
    masks.others |= Bits(low.others, high.others) << at;
  }
  return masks;
}

}  // namespace glossomat::textmetrics::detail
