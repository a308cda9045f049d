// Where each move takes the caret, tried on the text store and its layouts
// without a widget.
#include "glossomat/editor/caret_moves.h"

#include <gtest/gtest.h>

#include <QFont>
#include <string>

namespace {

using glossomat::editor::LineLayouts;
using glossomat::textstore::TextStore;

// One move: the caret starts at `from` and must end at `expected`, both counted in UTF-16 units
// with a line break taking two.
struct MoveCase {
  const char* name;
  std::u16string text;
  qsizetype from;
  QTextCursor::MoveOperation operation;
  qsizetype expected;
};

// Lets GoogleTest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const MoveCase& c) {
  return out << c.name;
}

// A long line's words: 5,000 letters, a space, one more word.
std::u16string LongLineThenWord() {
  return std::u16string(5000, u'a') + u" b";
}

class CaretMove : public ::testing::TestWithParam<MoveCase> {};

// Each case gets a fresh store and layouts. The caret is declared before the layouts because their
// callback holds a reference to it.
TEST_P(CaretMove, GoesWhereTheKeyTakesIt) {
  const MoveCase& c = GetParam();
  TextStore store;
  store.Replace(0, 0, c.text);
  qsizetype caret = c.from;
  LineLayouts layouts(store, [&caret] { return caret; });
  layouts.SetFont(QFont(), 7);
  EXPECT_EQ(glossomat::editor::MovedPosition(store, layouts, caret, c.operation, -1), c.expected);
}

using Op = QTextCursor::MoveOperation;
// Expected positions follow from the line starts. In "abc\r\nabc" the second line starts at 5, so
// column 2 goes down to 7; in "abcdef\r\nab" it starts at 8 and holds two letters, so column 5 is
// cut to its end at 10.
INSTANTIATE_TEST_SUITE_P(
    Moves, CaretMove,
    ::testing::Values(
        MoveCase{"right over a surrogate pair", u"a\U0001F600b", 1, Op::Right, 3},
        MoveCase{"left over a surrogate pair", u"a\U0001F600b", 3, Op::Left, 1},
        MoveCase{"right over a letter and its accent", u"е\u0301ж", 0, Op::Right, 2},
        MoveCase{"right over a line break", u"ab\r\ncd", 2, Op::Right, 4},
        MoveCase{"left over a line break", u"ab\r\ncd", 4, Op::Left, 2},
        MoveCase{"right at the end stays", u"ab", 2, Op::Right, 2},
        MoveCase{"left at the start stays", u"ab", 0, Op::Left, 0},
        MoveCase{"next word past the spaces", u"кот  пёс", 0, Op::NextWord, 5},
        MoveCase{"previous word from inside one", u"кот пёс", 6, Op::PreviousWord, 4},
        MoveCase{"next word at a line's end", u"ab\r\ncd", 2, Op::NextWord, 4},
        MoveCase{"previous word at a line's start", u"ab\r\ncd", 4, Op::PreviousWord, 2},
        MoveCase{"next word through a long line's windows", LongLineThenWord(), 0, Op::NextWord,
                 5001},
        MoveCase{"end of line stops before the break", u"ab\r\ncd", 0, Op::EndOfLine, 2},
        MoveCase{"start of line", u"ab\r\ncd", 5, Op::StartOfLine, 4},
        MoveCase{"down keeps the column", u"abc\r\nabc", 2, Op::Down, 7},
        MoveCase{"down to a shorter line ends there", u"abcdef\r\nab", 5, Op::Down, 10},
        MoveCase{"down on the last line stays", u"ab\r\ncd", 5, Op::Down, 5},
        MoveCase{"up on the first line stays", u"ab\r\ncd", 1, Op::Up, 1},
        MoveCase{"next block from the last line", u"ab\r\ncd", 4, Op::NextBlock, 6},
        MoveCase{"previous block from the second line", u"ab\r\ncd", 5, Op::PreviousBlock, 0},
        MoveCase{"end of the text", u"ab\r\ncd", 1, Op::End, 6}),
    [](const auto& info) {
      std::string name = info.param.name;
      // GoogleTest accepts only letters, digits and underscores in a test name, so "start of line"
      // becomes "start_of_line". Names must still differ after this. The cast keeps isalnum from
      // receiving a negative value.
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// The word expected around position `at`, as a range that includes `from` and excludes `to`.
struct WordCase {
  const char* name;
  std::u16string text;
  qsizetype at;
  qsizetype from;
  qsizetype to;
};

// Just after a word, at 3 in "кот пёс", the word before wins over the space. Spaces are taken as a
// run, but of two commas only the one at the position is. An empty line gives an empty range at
// the position itself.
TEST(WordAt, SelectsTheRunUnderADoubleClick) {
  const WordCase cases[] = {
      {"inside a word", u"кот пёс", 1, 0, 3},
      {"just after a word", u"кот пёс", 3, 0, 3},
      {"a run of spaces", u"a   b", 2, 1, 4},
      {"a sign alone", u"a,,b", 2, 2, 3},
      {"an empty line", u"ab\r\n\r\ncd", 4, 4, 4},
      {"a word with an underscore and digits", u"x snake_case2 y", 5, 2, 13},
  };
  for (const WordCase& c : cases) {
    TextStore store;
    store.Replace(0, 0, c.text);
    // The names in the failure messages tell the cases apart, since all of them run in one test
    // and a failed check does not stop the rest.
    const auto [from, to] = glossomat::editor::WordAt(store, c.at);
    EXPECT_EQ(from, c.from) << c.name;
    EXPECT_EQ(to, c.to) << c.name;
  }
}

}  // namespace
