#include "glossomat/textstore/line_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace glossomat::textstore {
namespace {

struct BreakCase {
  const char* name;
  std::u16string in;
  std::u16string out;
};

const BreakCase kBreakCases[] = {
    {"empty", u"", u""},
    {"no break", u"abc", u"abc"},
    {"CR LF stays", u"a\r\nb", u"a\r\nb"},
    {"lone LF", u"a\nb", u"a\r\nb"},
    {"lone CR", u"a\rb", u"a\r\nb"},
    {"LF CR is two breaks", u"\n\r", u"\r\n\r\n"},
    {"CR CR LF", u"\r\r\n", u"\r\n\r\n"},
    {"break at both ends", u"\nx\r", u"\r\nx\r\n"},
    {"other separators stay themselves", u"a\u2028b\u2029c\uFDD0\u0085",
     u"a\u2028b\u2029c\uFDD0\u0085"},
};

TEST(LineBreaksTest, EveryBreakBecomesCrLf) {
  for (const BreakCase& c : kBreakCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CrLfLength(c.in), c.out.size());
    std::u16string written(CrLfLength(c.in), u'?');
    EXPECT_EQ(WriteWithCrLf(c.in, written.data()), written.data() + written.size());
    EXPECT_EQ(written, c.out);
  }
}

struct FitCase {
  const char* name;
  std::u16string text;
  std::size_t room;
  std::size_t fitting;
};

const FitCase kFitCases[] = {
    {"all fits", u"abc", 3, 3},
    {"cut inside letters", u"abcdef", 4, 4},
    {"a lone LF costs two", u"ab\ncd", 3, 2},
    {"a lone LF fits whole", u"ab\ncd", 4, 3},
    {"CR LF is not cut", u"ab\r\ncd", 3, 2},
    {"CR LF taken whole", u"ab\r\ncd", 4, 4},
    {"surrogate pair not cut", u"a\U0001F600b", 2, 1},
    {"surrogate pair whole", u"a\U0001F600b", 3, 3},
    {"lone surrogate costs one",
     u"a\xD800"
     u"b",
     2, 2},
    {"no room", u"abc", 0, 0},
};

TEST(LineBreaksTest, FittingPrefixTakesBreaksAndPairsWhole) {
  for (const FitCase& c : kFitCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FittingPrefixLength(c.text, c.room), c.fitting);
  }
}

}  // namespace
}  // namespace glossomat::textstore
