// How much a decoded text looks like Russian or English (or another
// Western European language) prose: the judge between the 8-bit encodings
// when the charset detector has no answer among them, as on a short text.
#pragma once

#include <string_view>

namespace glossomat::textfile {

// Higher is more like prose. Only characters outside ASCII count, since the
// four 8-bit encodings read ASCII alike: Cyrillic letters by how common they
// are in Russian, small letters above capitals, capitals inside small words,
// words mixing Cyrillic and Latin, Latin words without an ASCII letter and
// symbols such as box drawing all count against.
double TextLikeness(std::u16string_view text);

}  // namespace glossomat::textfile
