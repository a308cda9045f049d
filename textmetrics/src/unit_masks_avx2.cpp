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

// The letters of sixteen units, each lane all ones or zero.
[[gnu::always_inline]] inline __m256i Letters(__m256i c) {
  const __m256i signs = _mm256_or_si256(
      _mm256_or_si256(
          InRange(c, kAsciiSignsFirst, kAsciiSignsLast),
          _mm256_andnot_si256(Is(c, kSoftHyphen), InRange(c, kLatin1SignsFirst, kLatin1SignsLast))),
      _mm256_or_si256(Is(c, kMultiplicationSign), Is(c, kDivisionSign)));
  return _mm256_andnot_si256(
      signs, _mm256_or_si256(InRange(c, kLetterFirst, kLetterLast), Is(c, kSmallYo)));
}

// The units that are no letter and may end a sentence or a line.
[[gnu::always_inline]] inline __m256i Others(__m256i c, __m256i letters) {
  // The only units below U+0080 that end sentences or lines.
  const __m256i asciiEnds =
      _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(Is(c, u'.'), Is(c, u'!')), Is(c, u'?')),
                      _mm256_or_si256(Is(c, u'\r'), Is(c, u'\n')));
  return _mm256_andnot_si256(letters, _mm256_or_si256(asciiEnds, InRange(c, 0x80, 0xFFFF)));
}

struct LatinLanes {
  __m256i vowels, e, consonantsNotL;
};

// The Latin classes of sixteen units, `small` being the units | 0x20:
// Latin letters of either case are those whose small form is in a .. z.
[[gnu::always_inline]] inline LatinLanes Latin(__m256i small, __m256i latin) {
  LatinLanes lanes;
  lanes.e = Is(small, u'e');
  lanes.vowels = _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(Is(small, u'a'), lanes.e),
                                                 _mm256_or_si256(Is(small, u'i'), Is(small, u'o'))),
                                 _mm256_or_si256(Is(small, u'u'), Is(small, u'y')));
  lanes.consonantsNotL = _mm256_andnot_si256(_mm256_or_si256(lanes.vowels, Is(small, u'l')), latin);
  return lanes;
}

// The Russian vowels of sixteen units.
[[gnu::always_inline]] inline __m256i RussianVowels(__m256i c) {
  // А .. я: the capital and the small letter share the low five bits.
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
  return _mm256_or_si256(_mm256_and_si256(russian, vowel),
                         _mm256_or_si256(Is(c, kCapitalYo), Is(c, kSmallYo)));
}

// Thirty-two lanes of all ones or zero, two vectors of sixteen, as 32 bits:
// the pack interleaves the halves of the two, which the permute undoes.
[[gnu::always_inline]] inline std::uint64_t Bits(__m256i low, __m256i high) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8);
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(packed));
}

// Sixty-four lanes, four vectors of sixteen, as 64 bits.
[[gnu::always_inline]] inline std::uint64_t Bits(const __m256i (&lanes)[4]) {
  return Bits(lanes[0], lanes[1]) | Bits(lanes[2], lanes[3]) << 32;
}

}  // namespace

[[gnu::always_inline]] static inline UnitMasks ClassifyBlock(const char16_t* units) {
  // The same tests as the SSE2 code of unit_masks.cpp, but the Latin ones
  // are left out of a block without a Latin letter, and the Russian ones out
  // of a block without a Cyrillic letter: a third of the blocks of a text of
  // both languages each, and of a text of one nearly all.
  __m256i c[4], small[4], latin[4], letters[4], others[4];
  __m256i anyLatin = _mm256_setzero_si256();
  __m256i anyCyrillic = _mm256_setzero_si256();
  for (int i = 0; i < 4; ++i) {
    c[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 16 * i));
    letters[i] = Letters(c[i]);
    others[i] = Others(c[i], letters[i]);
    small[i] = _mm256_or_si256(c[i], _mm256_set1_epi16(0x20));
    latin[i] = InRange(small[i], kLatinSmallFirst, kLatinSmallLast);
    anyLatin = _mm256_or_si256(anyLatin, latin[i]);
    anyCyrillic = _mm256_or_si256(anyCyrillic, InRange(c[i], kCapitalYo, kSmallYo));
  }
  UnitMasks masks;
  masks.letters = Bits(letters);
  masks.others = Bits(others);
  if (!_mm256_testz_si256(anyLatin, anyLatin)) {
    __m256i vowels[4], e[4], consonants[4];
    for (int i = 0; i < 4; ++i) {
      const LatinLanes lanes = Latin(small[i], latin[i]);
      vowels[i] = lanes.vowels;
      e[i] = lanes.e;
      consonants[i] = lanes.consonantsNotL;
    }
    masks.latinVowels = Bits(vowels);
    masks.latinE = Bits(e);
    masks.consonantsNotL = Bits(consonants);
  }
  if (!_mm256_testz_si256(anyCyrillic, anyCyrillic)) {
    __m256i vowels[4];
    for (int i = 0; i < 4; ++i) vowels[i] = RussianVowels(c[i]);
    masks.russianVowels = Bits(vowels);
  }
  return masks;
}

UnitMasks ClassifySixtyFourAvx2(const char16_t* units) {
  return ClassifyBlock(units);
}

void ClassifyBlocksAvx2(const char16_t* units, std::size_t blocks, UnitMasks* masks) {
  for (std::size_t block = 0; block < blocks; ++block) {
    masks[block] = ClassifyBlock(units + block * kMaskUnits);
  }
}

}  // namespace glossomat::textmetrics::detail
