// The syllables of a word counted a code unit at a time, so that the scan of
// a text counts them as it passes without cutting the word out.
#pragma once

#include <cstdint>

#include "unit_kinds.h"

namespace glossomat::textmetrics::detail {

class WordSyllables {
 public:
  void Add(char16_t unit, std::uint8_t kind) {
    russianVowels_ += (kind & kRussianVowel) != 0;
    const bool latinVowel = (kind & kLatinVowel) != 0;
    latinVowelRuns_ += latinVowel && !lastWasLatinVowel_;
    lastWasLatinVowel_ = latinVowel;
    beforeLastKind_ = lastKind_;
    lastKind_ = kind;
    last_ = unit;
  }

  std::int32_t Total() const {
    std::int32_t total = russianVowels_ + latinVowelRuns_;
    const bool silentE = (last_ == u'e' || last_ == u'E') &&
                         (beforeLastKind_ & kLatinConsonantNotL) != 0 && latinVowelRuns_ >= 2;
    if (silentE) --total;
    return total > 0 ? total : 1;
  }

 private:
  std::int32_t russianVowels_ = 0;
  std::int32_t latinVowelRuns_ = 0;
  bool lastWasLatinVowel_ = false;
  std::uint8_t lastKind_ = 0;
  std::uint8_t beforeLastKind_ = 0;
  char16_t last_ = 0;
};

}  // namespace glossomat::textmetrics::detail
