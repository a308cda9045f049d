// ClassifyUnits on 256-bit vectors, for processors with AVX2. It lives in a
// file of its own, the only one of the library built for AVX2, and calls no
// shared inline code, so that no AVX2 instruction reaches code that other
// processors run.
#pragma once

#include "unit_masks.h"

namespace glossomat::textmetrics::detail {

// The masks of units[0 .. kMaskUnits), as ClassifyUnits gives them.
UnitMasks ClassifySixtyFourAvx2(const char16_t* units);
// ClassifyBlocks on AVX2.
void ClassifyBlocksAvx2(const char16_t* units, std::size_t blocks, UnitMasks* masks);

}  // namespace glossomat::textmetrics::detail
