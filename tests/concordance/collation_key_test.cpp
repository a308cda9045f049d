#include "glossomat/concordance/collation_key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using glossomat::concordance::CollationKey;

struct Ordered {
  const char16_t* before;
  const char16_t* after;
};

// Pairs of folded words, the first sorting before the second.
const Ordered kOrder[] = {
    {u"дом", u"дома"},              // a word before the longer words it begins
    {u"еж", u"ёжик"},               // ё weighs as е ...
    {u"ёжик", u"ежиха"},            // ... so it does not jump past the е words
    {u"все", u"всё"},               // where only ё against е tells them apart, е first
    {u"ёлка", u"ель"},              // ё among the е words: к before ь decides
    {u"ёлка", u"жук"},              // ё before ж
    {u"яма", u"apple"},             // Cyrillic before Latin
    {u"zoo", u"éclair"},            // Latin before any other letter
    {u"при\u00ADмер", u"примеры"},  // the soft hyphen weighs nothing
};

TEST(CollationKey, OrdersRussianWordsWithYoBesideYe) {
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    EXPECT_LT(CollationKey(kOrder[i].before), CollationKey(kOrder[i].after)) << "pair " << i;
  }
}

TEST(CollationKey, EqualOnlyForTheSameWord) {
  EXPECT_EQ(CollationKey(u"ёж"), CollationKey(u"ёж"));
  EXPECT_NE(CollationKey(u"ёж"), CollationKey(u"еж"));
  EXPECT_EQ(CollationKey(u"при\u00ADмер"), CollationKey(u"пример"));
}

}  // namespace
