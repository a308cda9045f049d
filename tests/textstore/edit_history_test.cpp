#include "glossomat/textstore/edit_history.h"

#include <gtest/gtest.h>

namespace glossomat::textstore {
namespace {

std::u16string All(const TextStore& store) {
  return store.Text(0, store.Size());
}

TEST(EditHistoryTest, UndoAndRedoWalkTheSteps) {
  TextStore store;
  EditHistory history;
  history.Record(store.Replace(0, 0, u"кот\nпёс"), {0, 0}, false);
  history.Record(store.Replace(0, 3, u"кит"), {0, 3}, false);
  EXPECT_EQ(All(store), u"кит\r\nпёс");

  auto before = history.Undo(store);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->anchor, 0u);
  EXPECT_EQ(before->caret, 3u);
  EXPECT_EQ(All(store), u"кот\r\nпёс");
  EXPECT_TRUE(history.Undo(store));
  EXPECT_EQ(All(store), u"");
  EXPECT_FALSE(history.Undo(store));

  const auto after = history.Redo(store);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->caret, 8u);
  EXPECT_EQ(All(store), u"кот\r\nпёс");
  EXPECT_TRUE(history.Redo(store));
  EXPECT_EQ(All(store), u"кит\r\nпёс");
  EXPECT_FALSE(history.Redo(store));
}

TEST(EditHistoryTest, TypingInARowIsOneStepUntilSealed) {
  TextStore store;
  EditHistory history;
  for (std::size_t i = 0; i < 3; ++i) history.Record(store.Replace(i, 0, u"a"), {i, i}, true);
  history.Seal();
  history.Record(store.Replace(3, 0, u"b"), {3, 3}, true);
  history.Record(store.Replace(0, 0, u"c"), {0, 0}, true);  // elsewhere: a new step
  EXPECT_EQ(All(store), u"caaab");
  history.Undo(store);
  EXPECT_EQ(All(store), u"aaab");
  history.Undo(store);
  EXPECT_EQ(All(store), u"aaa");
  history.Undo(store);
  EXPECT_EQ(All(store), u"");
}

TEST(EditHistoryTest, ANewEditForgetsWhatWasUndone) {
  TextStore store;
  EditHistory history;
  history.Record(store.Replace(0, 0, u"one"), {0, 0}, false);
  history.Undo(store);
  history.Record(store.Replace(0, 0, u"two"), {0, 0}, false);
  EXPECT_FALSE(history.CanRedo());
  history.Undo(store);
  EXPECT_EQ(All(store), u"");
  EXPECT_FALSE(history.CanUndo());
}

}  // namespace
}  // namespace glossomat::textstore
