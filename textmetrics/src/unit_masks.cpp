#include "unit_masks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>

#include "glossomat/base/cpu_features.h"
#include "glossomat/engine/char_classes.h"
#include "unit_kinds.h"
#if defined(GLOSSOMAT_AVX2_MASKS)
#include "unit_masks_avx2.h"
#endif

namespace glossomat::textmetrics::detail {
namespace {

// Below kOthersFrom only these end a sentence or a line (the unit test checks
// it against the table), so the others there need no look-up.
constexpr bool MayEnd(char16_t c) {
  return c >= kOthersFrom || c == kNextLine || c == u'.' || c == u'!' || c == u'?' || c == u'\r' ||
         c == u'\n';
}

#if defined(__SSE2__)

// Each lane's unit in [first, last], as all ones or zero.
inline __m128i InRange(__m128i units, char16_t first, char16_t last) {
  const __m128i offset = _mm_sub_epi16(units, _mm_set1_epi16(static_cast<short>(first)));
  const __m128i over = _mm_subs_epu16(offset, _mm_set1_epi16(static_cast<short>(last - first)));
  return _mm_cmpeq_epi16(over, _mm_setzero_si128());
}

inline __m128i Is(__m128i units, char16_t c) {
  return _mm_cmpeq_epi16(units, _mm_set1_epi16(static_cast<short>(c)));
}

struct Lanes {
  __m128i letters, russianVowels, latinVowels, latinE, consonantsNotL, others;
};

// The classes of eight units, each lane all ones or zero.
[[gnu::always_inline]] inline Lanes ClassifyEight(__m128i c) {
  Lanes lanes;
  const __m128i signs = _mm_or_si128(
      _mm_or_si128(
          InRange(c, kAsciiSignsFirst, kAsciiSignsLast),
          _mm_andnot_si128(Is(c, kSoftHyphen), InRange(c, kLatin1SignsFirst, kLatin1SignsLast))),
      _mm_or_si128(Is(c, kMultiplicationSign), Is(c, kDivisionSign)));
  lanes.letters =
      _mm_andnot_si128(signs, _mm_or_si128(InRange(c, kLetterFirst, kLetterLast), Is(c, kSmallYo)));

  // Latin letters of either case are those whose small form is in a .. z.
  const __m128i small = _mm_or_si128(c, _mm_set1_epi16(0x20));
  const __m128i latin = InRange(small, kLatinSmallFirst, kLatinSmallLast);
  lanes.latinE = Is(small, u'e');
  lanes.latinVowels = _mm_or_si128(_mm_or_si128(_mm_or_si128(Is(small, u'a'), lanes.latinE),
                                                _mm_or_si128(Is(small, u'i'), Is(small, u'o'))),
                                   _mm_or_si128(Is(small, u'u'), Is(small, u'y')));
  lanes.consonantsNotL = _mm_andnot_si128(_mm_or_si128(lanes.latinVowels, Is(small, u'l')), latin);

  // А .. я: the capital and the small letter share the low five bits.
  const __m128i russian = InRange(c, u'А', u'я');
  const __m128i letter =
      _mm_and_si128(_mm_sub_epi16(c, _mm_set1_epi16(0x410)), _mm_set1_epi16(0x1F));
  const auto same = [letter](char16_t small) {
    return _mm_cmpeq_epi16(letter, _mm_set1_epi16(static_cast<short>(small - u'а')));
  };
  const __m128i vowel = _mm_or_si128(
      _mm_or_si128(_mm_or_si128(same(u'а'), same(u'е')), _mm_or_si128(same(u'и'), same(u'о'))),
      _mm_or_si128(
          _mm_or_si128(_mm_or_si128(same(u'у'), same(u'ы')), _mm_or_si128(same(u'э'), same(u'ю'))),
          same(u'я')));
  lanes.russianVowels =
      _mm_or_si128(_mm_and_si128(russian, vowel), _mm_or_si128(Is(c, kCapitalYo), Is(c, kSmallYo)));

  // The only units below U+0080 that end sentences or lines.
  const __m128i asciiEnds =
      _mm_or_si128(_mm_or_si128(_mm_or_si128(Is(c, u'.'), Is(c, u'!')), Is(c, u'?')),
                   _mm_or_si128(Is(c, u'\r'), Is(c, u'\n')));
  lanes.others = _mm_andnot_si128(
      lanes.letters,
      _mm_or_si128(_mm_or_si128(asciiEnds, Is(c, kNextLine)), InRange(c, kOthersFrom, 0xFFFF)));
  return lanes;
}

// Sixteen lanes of all ones or zero, two vectors of eight, as 16 bits.
inline std::uint64_t Bits(__m128i low, __m128i high) {
  return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

#endif

}  // namespace

#if defined(__SSE2__)

[[gnu::always_inline]] static inline UnitMasks ClassifyBlockSse2(const char16_t* units) {
  UnitMasks masks;
  for (std::size_t at = 0; at < kMaskUnits; at += 16) {
    const Lanes low = ClassifyEight(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at)));
    const Lanes high =
        ClassifyEight(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at + 8)));
    masks.letters |= Bits(low.letters, high.letters) << at;
    masks.russianVowels |= Bits(low.russianVowels, high.russianVowels) << at;
    masks.latinVowels |= Bits(low.latinVowels, high.latinVowels) << at;
    masks.latinE |= Bits(low.latinE, high.latinE) << at;
    masks.consonantsNotL |= Bits(low.consonantsNotL, high.consonantsNotL) << at;
    masks.others |= Bits(low.others, high.others) << at;
  }
  return masks;
}

UnitMasks ClassifySixtyFourSse2(const char16_t* units) {
  return ClassifyBlockSse2(units);
}

#endif

UnitMasks ClassifyUnitsByTable(const char16_t* units, std::size_t count) {
  const UnitKinds& kinds = Kinds();
  UnitMasks masks;
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t c = units[i];
    const std::uint8_t kind = kinds[c];
    const std::uint64_t bit = std::uint64_t{1} << i;
    if ((kind & kLetter) != 0) masks.letters |= bit;
    if ((kind & kRussianVowel) != 0) masks.russianVowels |= bit;
    if ((kind & kLatinVowel) != 0) masks.latinVowels |= bit;
    if (c == u'e' || c == u'E') masks.latinE |= bit;
    if ((kind & kLatinConsonantNotL) != 0) masks.consonantsNotL |= bit;
    if ((kind & kLetter) == 0 && MayEnd(c)) masks.others |= bit;
  }
  return masks;
}

namespace {

// The base's kernel row holds here too, so that GLOSSOMAT_SCAN picks the
// metrics' masks along with the engine's scans.
const KernelRow& Kernel() {
  static const KernelRow& kKernel = ActiveKernelPaths().row;
  return kKernel;
}

}  // namespace

UnitMasks ClassifyUnits(const char16_t* units, std::size_t count) {
  if (count == kMaskUnits) {
    UnitMasks masks;
    ClassifyBlocks(units, 1, &masks);
    return masks;
  }
  return ClassifyUnitsByTable(units, count);
}

void ClassifyBlocks(const char16_t* units, std::size_t blocks, UnitMasks* masks) {
  const KernelRow& kernel = Kernel();
#if defined(GLOSSOMAT_AVX2_MASKS)
  if (kernel.avx2) {
    ClassifyBlocksAvx2(units, blocks, masks);
    return;
  }
#endif
#if defined(__SSE2__)
  if (kernel.sse2) {
    for (std::size_t block = 0; block < blocks; ++block) {
      masks[block] = ClassifyBlockSse2(units + block * kMaskUnits);
    }
    return;
  }
#endif
  static_cast<void>(kernel);
  for (std::size_t block = 0; block < blocks; ++block) {
    masks[block] = ClassifyUnitsByTable(units + block * kMaskUnits, kMaskUnits);
  }
}

}  // namespace glossomat::textmetrics::detail
