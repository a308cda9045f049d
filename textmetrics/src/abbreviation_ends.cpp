/*
 * Reads the abbreviations from ICU's sentence break data once, in the constructor, and stores
 * their endings back to front. LookBehind then walks backwards from a terminator and matches what
 * it reads against those endings. Two bit tables indexed by code unit answer the common cases
 * before any hash look-up. If a locale cannot be read in full, the tables are not used and the
 * longest look-behind is given.
 */
#include "abbreviation_ends.h"

#include <unicode/ures.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <memory>

namespace glossomat::textmetrics::detail {
namespace {

constexpr std::size_t kMostUnits = 32;

struct BundleCloser {
  void operator()(UResourceBundle* bundle) const { ures_close(bundle); }
};
using Bundle = std::unique_ptr<UResourceBundle, BundleCloser>;

}  // namespace

AbbreviationEnds::AbbreviationEnds(std::initializer_list<const char*> locales, std::size_t longest)
    : longest_(std::min(longest, kMostUnits)) {
  bool allRead = true;
  for (const char* locale : locales) {
    UErrorCode status = U_ZERO_ERROR;
    const Bundle data(ures_open(U_ICUDATA_NAME "-brkitr", locale, &status));
    const Bundle exceptions(ures_getByKey(data.get(), "exceptions", nullptr, &status));
    const Bundle sentenceBreak(ures_getByKey(exceptions.get(), "SentenceBreak", nullptr, &status));
    // ICU calls do nothing once status holds a failure, so one check covers all three.
    if (U_FAILURE(status)) {
      allRead = false;
      break;
    }
    while (ures_hasNext(sentenceBreak.get())) {
      std::int32_t length = 0;
      const UChar* word = ures_getNextString(sentenceBreak.get(), &length, nullptr, &status);
      // The look-behind needs one unit beyond the abbreviation, so with a limit of 16 the longest
      // accepted has 15.
      if (U_FAILURE(status) || length <= 0 || static_cast<std::size_t>(length) + 1 > longest_) {
        allRead = false;
        break;
      }
      std::u16string reversed(word, word + length);
      std::reverse(reversed.begin(), reversed.end());
      last_[reversed[0]] = true;
      if (reversed.size() > 1) beforeLast_[reversed[1]] = true;
      // An abbreviation "Mr." would add ".", ".r" and ".rM", so the backward walk can test each
      // longer run.
      for (std::size_t end = 1; end <= reversed.size(); ++end) {
        reversedEnds_.insert(reversed.substr(0, end));
      }
    }
  }
  known_ = allRead;
}

std::size_t AbbreviationEnds::LookBehind(const char16_t* text, std::size_t lineStart,
                                         std::size_t at) const {
  const std::size_t available = at - lineStart;
  if (!known_) return std::min(longest_, available);
  // The units at, at - 1, ... that end an abbreviation, and one more. Most
  // terminators end none, or only with their last unit.
  if (!last_[text[at]]) return std::min<std::size_t>(1, available);
  if (at == lineStart || !beforeLast_[text[at - 1]]) return std::min<std::size_t>(2, available);
  char16_t reversed[kMostUnits];
  std::size_t matched = 0;
  // Matching all of "Mr." leaves matched at 3 and gives 4, or less where the line starts sooner.
  while (matched <= available && matched + 1 < longest_) {
    reversed[matched] = text[at - matched];
    if (!reversedEnds_.contains(std::u16string_view(reversed, matched + 1))) break;
    ++matched;
  }
  return std::min(matched + 1, available);
}

}  // namespace glossomat::textmetrics::detail
