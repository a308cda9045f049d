// Texts in the 8-bit encodings for the tests, made with ICU, which the
// reader also decodes with: the tests check detection and the reader's own
// rules, the fixed byte strings in the tables check the mapping itself.
#pragma once

#include <string>
#include <string_view>

#include "glossomat/textfile/encoding.h"

namespace glossomat::textfile {

// `text` in `encoding` (an 8-bit one); characters it lacks are left out.
std::string EightBitBytes(std::u16string_view text, Encoding encoding);

}  // namespace glossomat::textfile
