#include "glossomat/concordance/collation_key.h"

#include "glossomat/engine/char_classes.h"

namespace glossomat::concordance {
namespace {

// The weights of the first level, in the order the key compares them. 0 is
// left for the end of the first level, so that a shorter word comes first.
constexpr char16_t kLevelEnd = 0;
constexpr char16_t kRussianBase = 0x0100;  // а .. я, ё weighed as е
constexpr char16_t kLatinBase = 0x0200;    // a .. z
constexpr char16_t kOtherBase = 0x1000;    // any other code unit, by value (saturating)
constexpr char16_t kSmallIe = u'е';

char16_t Primary(char16_t c) {
  // а .. я stand in the alphabet's order in the code.
  if (c >= u'а' && c <= u'я') return static_cast<char16_t>(kRussianBase + (c - u'а'));
  if (c == kSmallYo) return static_cast<char16_t>(kRussianBase + (kSmallIe - u'а'));
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(kLatinBase + (c - u'a'));
  if (c >= 0xFFFF - kOtherBase) return 0xFFFF;
  return static_cast<char16_t>(kOtherBase + c);
}

}  // namespace

std::u16string CollationKey(std::u16string_view folded) {
  std::u16string key;
  key.reserve(folded.size() * 2 + 1);
  for (const char16_t c : folded) {
    if (c != kSoftHyphen) key.push_back(Primary(c));
  }
  key.push_back(kLevelEnd);
  // The second level: which of the letters weighed alike were ё. Words
  // equal at the first level have their ё in the same places or е there.
  for (const char16_t c : folded) {
    if (c == kSoftHyphen) continue;
    key.push_back(c == kSmallYo ? u'2' : u'1');
  }
  return key;
}

}  // namespace glossomat::concordance
