// How far before a sentence terminator the iterator's abbreviation lists can
// look: the longest run of text ending at the terminator that ends one of
// their abbreviations. The window shown to the iterator starts one unit
// before that, so that most windows are a few units long and repeat.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "short_text_hash.h"

namespace glossomat::textmetrics::detail {

class AbbreviationEnds {
 public:
  // The abbreviations of ICU's sentence break data for `locales`; if they
  // cannot be read, every look-behind is the longest.
  AbbreviationEnds(std::initializer_list<const char*> locales, std::size_t longest);

  // How many units before text[at] the window must start; never past lineStart.
  std::size_t LookBehind(const char16_t* text, std::size_t lineStart, std::size_t at) const;

 private:
  // Every ending of every abbreviation, reversed.
  std::unordered_set<std::u16string, ShortTextHash, ShortTextEqual> reversedEnds_;
  std::vector<bool> last_ = std::vector<bool>(0x10000);        // units that end one
  std::vector<bool> beforeLast_ = std::vector<bool>(0x10000);  // units next to the last
  std::size_t longest_;
  bool known_ = false;
};

}  // namespace glossomat::textmetrics::detail
