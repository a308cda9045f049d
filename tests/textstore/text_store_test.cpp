#include "glossomat/textstore/text_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "glossomat/textstore/line_breaks.h"

namespace glossomat::textstore {
namespace {

using namespace std::string_literals;

// The store's lines and text against a direct reading of a plain string.
void ExpectStoreHolds(const TextStore& store, const std::u16string& expected) {
  ASSERT_EQ(store.Size(), expected.size());
  ASSERT_EQ(store.Text(0, store.Size()), expected);
  std::vector<std::size_t> starts = {0};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == u'\n') starts.push_back(i + 1);
  }
  ASSERT_EQ(store.LineCount(), starts.size());
  for (std::size_t line = 0; line < starts.size(); ++line) {
    ASSERT_EQ(store.LineStart(line), starts[line]) << line;
    const std::size_t end = line + 1 < starts.size() ? starts[line + 1] - 2 : expected.size();
    ASSERT_EQ(store.LineEnd(line), end) << line;
  }
  for (std::size_t position = 0; position <= expected.size(); ++position) {
    const std::size_t line = store.LineOf(position);
    ASSERT_LE(store.LineStart(line), position);
    ASSERT_TRUE(line + 1 == starts.size() || position < store.LineStart(line + 1));
  }
}

TEST(TextStoreTest, KeepsEveryUnitAsItCameAndBreaksAsCrLf) {
  TextStore store;
  const std::u16string odd = u"a\0b\u2029c\u2028d\uFDD0\uFDD1\uFFFF\xD800\xDC00x\xDFFF"s;
  store.Replace(0, 0, odd);
  ExpectStoreHolds(store, odd);
  EXPECT_EQ(store.LineCount(), 1u);
  store.Replace(1, 0, u"\n\r");
  EXPECT_EQ(store.Text(0, 6), u"a\r\n\r\n\0"s);
  EXPECT_EQ(store.LineCount(), 3u);
}

TEST(TextStoreTest, ARangeInsideALineBreakTakesItWhole) {
  TextStore store;
  store.Replace(0, 0, u"ab\r\ncd");
  EXPECT_TRUE(store.InsideLineBreak(3));
  const Edit edit = store.Replace(3, 0, u"x");  // before the break
  EXPECT_EQ(edit.position, 2u);
  EXPECT_EQ(store.Text(0, store.Size()), u"abx\r\ncd");
  const Edit erased = store.Replace(4, 2, u"");  // from inside the break to the c
  EXPECT_EQ(erased.removed, u"\r\nc");
  ExpectStoreHolds(store, u"abxd");
}

// Units written straight into the store land where an insertion of the
// same text would, lines indexed alike, inside a line break before it too.
TEST(TextStoreTest, WrittenUnitsGoWhereAnInsertionWould) {
  const std::u16string before = u"ab\r\ncd\r\n\r\nef";
  const struct {
    std::size_t position;
    std::u16string written;
  } cases[] = {{0, u"x\r\n"}, {2, u"кот - 3\r\nпёс - 1\r\n"},     {3, u"y\r\n\r\n"},
               {9, u"z"},     {before.size(), u"слово - 12\r\n"}, {1, u""}};
  for (const auto& c : cases) {
    TextStore written;
    written.Replace(0, 0, before);
    const Edit edit = written.InsertWritten(c.position, c.written.size(), [&](char16_t* out) {
      std::copy(c.written.begin(), c.written.end(), out);
    });
    TextStore inserted;
    inserted.Replace(0, 0, before);
    const Edit expected = inserted.Replace(c.position, 0, c.written);
    EXPECT_EQ(edit.position, expected.position) << c.position;
    EXPECT_EQ(edit.insertedLength, c.written.size());
    EXPECT_TRUE(edit.removed.empty());
    ExpectStoreHolds(written, inserted.Text(0, inserted.Size()));
    if (::testing::Test::HasFatalFailure()) return;
  }
  TextStore empty;
  empty.InsertWritten(0, 4, [](char16_t* out) { std::copy_n(u"a\r\nb", 4, out); });
  ExpectStoreHolds(empty, u"a\r\nb");
}

TEST(TextStoreTest, RandomEditsKeepTextAndLinesInStep) {
  std::mt19937 random(17);
  const std::u16string pieces[] = {u"a",      u"ж",      u"\n",      u"\r\n",   u"\r",
                                   u"слово ", u"\n\n\n", u"x\ny\nz", u"\u2029", u"\U0001F600"};
  TextStore store;
  std::u16string model;
  for (int step = 0; step < 2000; ++step) {
    std::size_t position = std::uniform_int_distribution<std::size_t>(0, model.size())(random);
    std::size_t count = std::uniform_int_distribution<std::size_t>(0, 8)(random);
    count = std::min(count, model.size() - position);
    std::u16string text;
    for (int n = std::uniform_int_distribution<int>(0, 3)(random); n > 0; --n)
      text += pieces[random() % std::size(pieces)];
    // The model widens the range as the store promises, and breaks go in as CR LF.
    const Edit edit = store.Replace(position, count, text);
    std::size_t end = position + count;
    if (position > 0 && position < model.size() && model[position] == u'\n') --position;
    if (count == 0) {
      end = position;
    } else if (end < model.size() && model[end] == u'\n') {
      ++end;
    }
    std::u16string crLf(CrLfLength(text), u'?');
    WriteWithCrLf(text, crLf.data());
    EXPECT_EQ(edit.removed, model.substr(position, end - position));
    model.replace(position, end - position, crLf);
    EXPECT_EQ(edit.insertedLength, crLf.size());
    if (step % 50 == 0 || step > 1950) ExpectStoreHolds(store, model);
    if (::testing::Test::HasFatalFailure()) return;
  }
  ExpectStoreHolds(store, model);
}

TEST(TextStoreTest, ManyShortLinesCostFourBytesALine) {
  TextStore store;
  std::u16string text;
  for (int i = 0; i < 100'000; ++i) text += u"a\r\n";
  store.Replace(0, 0, text);
  EXPECT_EQ(store.LineCount(), 100'001u);
  EXPECT_EQ(store.LineLength(50'000), 1u);
  // Two bytes a unit plus the spare room, four bytes a line.
  EXPECT_LE(store.MemoryBytes(), text.size() * 2 * 9 / 8 + 4096 * 2 + 100'000 * 4);
  store.Clear();
  EXPECT_EQ(store.MemoryBytes(), 0u);
  EXPECT_EQ(store.LineCount(), 1u);
}

}  // namespace
}  // namespace glossomat::textstore
