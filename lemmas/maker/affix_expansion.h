// Every form of a hunspell dictionary: its words with each suffix and prefix
// their flags allow. Only the plain affix rules the ru_RU and en_US
// dictionaries use (one-letter flags, no continuation classes); the maker
// asks libhunspell about every form made, so a form these rules make
// wrongly is dropped there, not kept.
#pragma once

#include <string>
#include <vector>

namespace glossomat::lemmas::maker {

// The forms of the dictionary `dic` with affix rules `aff` (both UTF-8), in
// no particular order and possibly repeated.
std::vector<std::u16string> ExpandDictionary(const std::string& aff, const std::string& dic);

}  // namespace glossomat::lemmas::maker
