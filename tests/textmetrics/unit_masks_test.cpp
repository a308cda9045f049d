#include "unit_masks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glossomat/base/cpu_features.h"
#include "unit_kinds.h"
#if defined(GLOSSOMAT_AVX2_MASKS)
#include "unit_masks_avx2.h"
#endif

namespace glossomat::textmetrics::detail {
namespace {

void ExpectSameMasks(const UnitMasks& got, const UnitMasks& want, const std::string& what) {
  EXPECT_EQ(got.letters, want.letters) << what;
  EXPECT_EQ(got.russianVowels, want.russianVowels) << what;
  EXPECT_EQ(got.latinVowels, want.latinVowels) << what;
  EXPECT_EQ(got.latinE, want.latinE) << what;
  EXPECT_EQ(got.consonantsNotL, want.consonantsNotL) << what;
  EXPECT_EQ(got.others, want.others) << what;
}

// Every code unit, 64 at a time, through each vector build the processor
// can run, against the table a unit at a time.
TEST(UnitMasks, VectorMasksAgreeWithTheTableOnEveryCodeUnit) {
  std::vector<char16_t> units(0x10000);
  for (std::size_t unit = 0; unit < units.size(); ++unit) units[unit] = static_cast<char16_t>(unit);
  for (std::size_t at = 0; at < units.size(); at += kMaskUnits) {
    const UnitMasks want = ClassifyUnitsByTable(units.data() + at, kMaskUnits);
    const std::string what = "units from " + std::to_string(at);
    ExpectSameMasks(ClassifyUnits(units.data() + at, kMaskUnits), want, what);
#if defined(__SSE2__)
    ExpectSameMasks(ClassifySixtyFourSse2(units.data() + at), want, what + " (SSE2)");
#endif
#if defined(GLOSSOMAT_AVX2_MASKS)
    if (glossomat::OffersScanKernel(glossomat::ScanKernel::kAvx2))
      ExpectSameMasks(ClassifySixtyFourAvx2(units.data() + at), want, what + " (AVX2)");
#endif
  }
}

// A vector build may leave out the tests of a language whose letters a block
// lacks, and all tests of a block of digits and spaces: one letter, or one
// unit that may end a sentence or a line, at any place of a block of another
// kind must still be seen, at either end of each language's range.
TEST(UnitMasks, OneLetterAnywhereInABlockOfAnotherKindIsSeen) {
  const char16_t fillers[] = {u' ', u'7', u'ж', u'k', u'\u00E9'};
  const char16_t letters[] = {u'A', u'E', u'L', u'Y',  u'Z',  u'a',      u'e',      u'l',
                              u'y', u'z', u'@', u'[',  u'`',  u'{',      u'\u0400', u'\u0401',
                              u'А', u'Я', u'а', u'е',  u'я',  u'\u0450', u'\u0451', u'\u0452',
                              u'.', u'!', u'?', u'\r', u'\n', u'\u007F', u'\u0080', u'\uFFFF'};
  for (const char16_t filler : fillers) {
    for (const char16_t letter : letters) {
      for (std::size_t place = 0; place < kMaskUnits; place += 5) {
        std::u16string block(kMaskUnits, filler);
        block[place] = letter;
        block[kMaskUnits - 1 - place / 5] = letter;
        const UnitMasks want = ClassifyUnitsByTable(block.data(), kMaskUnits);
        const std::string what = "U+" + std::to_string(letter) + " at " + std::to_string(place) +
                                 " among U+" + std::to_string(filler);
#if defined(__SSE2__)
        ExpectSameMasks(ClassifySixtyFourSse2(block.data()), want, what + " (SSE2)");
#endif
#if defined(GLOSSOMAT_AVX2_MASKS)
        if (glossomat::OffersScanKernel(glossomat::ScanKernel::kAvx2))
          ExpectSameMasks(ClassifySixtyFourAvx2(block.data()), want, what + " (AVX2)");
#endif
      }
    }
  }
}

// The scan looks up only the units the masks call "others": every unit the
// table calls a terminator, a line break or a high surrogate must be one.
TEST(UnitMasks, EveryUnitThatMayEndASentenceIsAmongTheOthers) {
  const UnitKinds& kinds = Kinds();
  constexpr std::uint8_t kEnds = kTerminator | kParagraphEnd | kHighSurrogate;
  for (std::uint32_t unit = 0; unit < 0x10000; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    if ((kinds[c] & kEnds) == 0 || (kinds[c] & kLetter) != 0) continue;
    EXPECT_EQ(ClassifyUnitsByTable(&c, 1).others, 1u) << "U+" << std::hex << unit;
  }
}

// The table takes the sentence rules' kinds from the property's ranges:
// each unit's must be what ICU says of it alone.
TEST(UnitMasks, TheTableHoldsEachUnitsSentenceKinds) {
  const UnitKinds& kinds = Kinds();
  constexpr std::uint8_t kSentenceKinds = kTerminator | kParagraphEnd | kSentenceLetter;
  for (std::uint32_t unit = 0; unit < 0x10000; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    EXPECT_EQ(kinds[unit] & kSentenceKinds, SupplementaryKinds(unit)) << "U+" << std::hex << unit;
  }
}

TEST(UnitMasks, BitsPastTheUnitsGivenAreClear) {
  const std::u16string text = u"Её ещё e. A!\r\n";
  for (std::size_t count = 0; count <= text.size(); ++count) {
    const UnitMasks masks = ClassifyUnits(text.data(), count);
    const std::uint64_t past = count == 64 ? 0 : ~std::uint64_t{0} << count;
    EXPECT_EQ((masks.letters | masks.russianVowels | masks.latinVowels | masks.latinE |
               masks.consonantsNotL | masks.others) &
                  past,
              0u)
        << count;
  }
}

}  // namespace
}  // namespace glossomat::textmetrics::detail
