#include "unit_masks_avx2.h"

#include <immintrin.h>

#include <array>

#include "glossomat/engine/char_classes.h"

namespace glossomat::textmetrics::detail {
namespace {

// Sixteen lanes of `kValue`. The masks use more constants than there are
// vector registers, and the compiler would build each anew from an
// immediate wherever it is used, three instructions; read from memory, it is
// an operand of the instruction that uses it. The empty asm keeps the
// compiler from seeing the value, and so from building it.
template <char16_t kValue>
struct Splat {
  alignas(32) static constexpr std::array<char16_t, 16> kLanes = [] {
    std::array<char16_t, 16> lanes{};
    lanes.fill(kValue);
    return lanes;
  }();
};

template <char16_t kValue>
[[gnu::always_inline]] inline __m256i Lanes() {
  const char16_t* lanes = Splat<kValue>::kLanes.data();
  asm("" : "+r"(lanes));
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
}

// Each lane's unit in [kFirst, kLast], as all ones or zero.
template <char16_t kFirst, char16_t kLast>
[[gnu::always_inline]] inline __m256i InRange(__m256i units) {
  const __m256i offset = _mm256_sub_epi16(units, Lanes<kFirst>());
  const __m256i over = _mm256_subs_epu16(offset, Lanes<static_cast<char16_t>(kLast - kFirst)>());
  return _mm256_cmpeq_epi16(over, _mm256_setzero_si256());
}

template <char16_t kUnit>
[[gnu::always_inline]] inline __m256i Is(__m256i units) {
  return _mm256_cmpeq_epi16(units, Lanes<kUnit>());
}

// The letters of sixteen units, each lane all ones or zero.
[[gnu::always_inline]] inline __m256i Letters(__m256i c) {
  const __m256i signs = _mm256_or_si256(
      _mm256_or_si256(
          InRange<kAsciiSignsFirst, kAsciiSignsLast>(c),
          _mm256_andnot_si256(Is<kSoftHyphen>(c), InRange<kLatin1SignsFirst, kLatin1SignsLast>(c))),
      _mm256_or_si256(Is<kMultiplicationSign>(c), Is<kDivisionSign>(c)));
  return _mm256_andnot_si256(
      signs, _mm256_or_si256(InRange<kLetterFirst, kLetterLast>(c), Is<kSmallYo>(c)));
}

// The only units below U+0080 that end sentences or lines.
[[gnu::always_inline]] inline __m256i AsciiEnds(__m256i c) {
  return _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(Is<u'.'>(c), Is<u'!'>(c)), Is<u'?'>(c)),
                         _mm256_or_si256(Is<u'\r'>(c), Is<u'\n'>(c)));
}

// The units that are no letter and may end a sentence or a line.
[[gnu::always_inline]] inline __m256i Others(__m256i c, __m256i letters) {
  const __m256i asciiEnds = AsciiEnds(c);
  return _mm256_andnot_si256(letters, _mm256_or_si256(_mm256_or_si256(asciiEnds, Is<kNextLine>(c)),
                                                      InRange<kOthersFrom, 0xFFFF>(c)));
}

struct LatinLanes {
  __m256i vowels, e, consonantsNotL;
};

// The Latin classes of sixteen units, `small` being the units | 0x20:
// Latin letters of either case are those whose small form is in a .. z.
[[gnu::always_inline]] inline LatinLanes Latin(__m256i small, __m256i latin) {
  LatinLanes lanes;
  lanes.e = Is<u'e'>(small);
  lanes.vowels = _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(Is<u'a'>(small), lanes.e),
                                                 _mm256_or_si256(Is<u'i'>(small), Is<u'o'>(small))),
                                 _mm256_or_si256(Is<u'u'>(small), Is<u'y'>(small)));
  lanes.consonantsNotL = _mm256_andnot_si256(_mm256_or_si256(lanes.vowels, Is<u'l'>(small)), latin);
  return lanes;
}

// Each lane's Russian letter, taken as (unit - А) & 0x1F, is `kSmall`.
template <char16_t kSmall>
[[gnu::always_inline]] inline __m256i Same(__m256i letter) {
  return _mm256_cmpeq_epi16(letter, Lanes<static_cast<char16_t>(kSmall - u'а')>());
}

// The Russian vowels of sixteen units.
[[gnu::always_inline]] inline __m256i RussianVowels(__m256i c) {
  // А .. я: the capital and the small letter share the low five bits.
  const __m256i russian = InRange<u'А', u'я'>(c);
  const __m256i letter = _mm256_and_si256(_mm256_sub_epi16(c, Lanes<u'А'>()), Lanes<0x1F>());
  const __m256i vowel = _mm256_or_si256(
      _mm256_or_si256(_mm256_or_si256(Same<u'а'>(letter), Same<u'е'>(letter)),
                      _mm256_or_si256(Same<u'и'>(letter), Same<u'о'>(letter))),
      _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(Same<u'у'>(letter), Same<u'ы'>(letter)),
                                      _mm256_or_si256(Same<u'э'>(letter), Same<u'ю'>(letter))),
                      Same<u'я'>(letter)));
  return _mm256_or_si256(_mm256_and_si256(russian, vowel),
                         _mm256_or_si256(Is<kCapitalYo>(c), Is<kSmallYo>(c)));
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

// Whether none of 64 units is a letter or may end a sentence or a line:
// all below A, and none of ". ! ? CR LF". Digits, spaces and the signs
// between them (tables of figures, "1 1 1") then cost a few tests a block
// where every mask would be made and found empty.
[[gnu::always_inline]] static inline bool NothingToMark(const char16_t* units) {
  __m256i c[4];
  for (int i = 0; i < 4; ++i) {
    c[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 16 * i));
  }
  const __m256i most = _mm256_max_epu16(_mm256_max_epu16(c[0], c[1]), _mm256_max_epu16(c[2], c[3]));
  const __m256i over = _mm256_subs_epu16(most, Lanes<static_cast<char16_t>(kLetterFirst - 1)>());
  if (!_mm256_testz_si256(over, over)) return false;
  // All below A now, so each fits a byte: two vectors of 32 bytes hold them.
  const __m256i bytes[2] = {_mm256_packus_epi16(c[0], c[1]), _mm256_packus_epi16(c[2], c[3])};
  __m256i ends = _mm256_setzero_si256();
  for (const __m256i& b : bytes) {
    ends = _mm256_or_si256(
        ends, _mm256_or_si256(
                  _mm256_or_si256(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('.')),
                                  _mm256_cmpeq_epi8(b, _mm256_set1_epi8('!'))),
                  _mm256_or_si256(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('?')),
                                  _mm256_or_si256(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('\r')),
                                                  _mm256_cmpeq_epi8(b, _mm256_set1_epi8('\n'))))));
  }
  return _mm256_testz_si256(ends, ends) != 0;
}

[[gnu::always_inline]] static inline UnitMasks ClassifyBlock(const char16_t* units) {
  if (NothingToMark(units)) return UnitMasks{};
  // The same tests as the SSE2 code of unit_masks.cpp, but the Latin ones
  // are left out of a block without a Latin letter, and the Russian ones out
  // of a block without a Cyrillic letter: a third of the blocks of a text of
  // both languages each, and of a text of one nearly all.
  __m256i c[4], small[4], latin[4], letters[4], others[4];
  __m256i anyLatin = _mm256_setzero_si256();
  __m256i anyCyrillic = _mm256_setzero_si256();
  for (int i = 0; i < 4; ++i) {
    c[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 16 * i));
  }
  const __m256i most = _mm256_max_epu16(_mm256_max_epu16(c[0], c[1]), _mm256_max_epu16(c[2], c[3]));
  const __m256i pastAscii = _mm256_subs_epu16(most, Lanes<0x7F>());
  const bool ascii = _mm256_testz_si256(pastAscii, pastAscii) != 0;
  for (int i = 0; i < 4; ++i) {
    small[i] = _mm256_or_si256(c[i], Lanes<0x20>());
    latin[i] = InRange<kLatinSmallFirst, kLatinSmallLast>(small[i]);
    anyLatin = _mm256_or_si256(anyLatin, latin[i]);
    if (ascii) {
      // Below U+0080 the letters are the Latin ones, and nothing else is:
      // the signs between them and the tests past ASCII are left out.
      letters[i] = latin[i];
      others[i] = AsciiEnds(c[i]);
    } else {
      letters[i] = Letters(c[i]);
      others[i] = Others(c[i], letters[i]);
      anyCyrillic = _mm256_or_si256(anyCyrillic, InRange<kCapitalYo, kSmallYo>(c[i]));
    }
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
