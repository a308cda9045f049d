/*
 * Checks the line that shows one word of a text between its left and right contexts. Each row's
 * text is cut into words, the word at the row's index becomes the key, and the line built around
 * it is compared whole with the expected one.
 */
#include "glossomat/concordance/kwic_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using glossomat::concordance::KwicLine;
using glossomat::concordance::KwicLineOf;
using glossomat::concordance::TextWords;

struct Case {
  const char* name;
  const char16_t* text;
  std::size_t word;  // which word of the text is the key
  int width;
  KwicLine line;
};

// The last figure is the key's offset in UTF-16 code units, while the width counts characters: x
// and a surrogate pair put кот at 3, yet width 1 shows the whole pair.
const Case kCases[] = {
    {"the text's first word", u"Окно\r\nоткрыто", 0, 40, {u"", u"Окно", u"↵открыто", 0}},
    {"the text's last word", u"Открыто окно", 1, 40, {u"Открыто ", u"окно", u"", 8}},
    {"cut to the width", u"раз два три", 1, 2, {u"з ", u"два", u" т", 4}},
    {"CR LF is one sign, one character", u"ab\r\nокно", 1, 2, {u"b↵", u"окно", u"", 4}},
    {"a cut never splits a CR LF", u"ab\r\nокно", 1, 1, {u"↵", u"окно", u"", 4}},
    {"LF and CR alone", u"а\nб\rв", 1, 5, {u"а↵", u"б", u"↵в", 2}},
    {"the text's own ellipsis kept, nothing added", u"окна… дом", 0, 3, {u"", u"окна", u"… д", 0}},
    {"tabs and controls show as spaces", u"да\tнет\x01ну", 1, 1, {u" ", u"нет", u" ", 3}},
    {"a surrogate pair is one character",
     u"x\U0001F600кот\U0001F600y",
     1,
     1,
     {u"\U0001F600", u"кот", u"\U0001F600", 3}},
};

TEST(KwicLine, ShowsBothContextsOfTheKey) {
  for (const Case& row : kCases) {
    const TextWords words(row.text);
    EXPECT_EQ(KwicLineOf(row.text, words.At(row.word), row.width), row.line) << row.name;
  }
}

}  // namespace
