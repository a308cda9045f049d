// Items arrive in order, no more than the bound wait at once, a failure on
// either side reaches the other, and stopping early never leaves a thread
// waiting (a hang shows as the test's time running out).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "glossomat/handoff/handoff_thread.h"

namespace glossomat::handoff {
namespace {

using namespace std::chrono_literals;

// Waits (up to ten seconds) until `count` reaches `value`.
bool Reaches(const std::atomic<int>& count, int value) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (count.load() < value) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(BoundedHandoff, GivesEveryItemInOrderThenTheEnd) {
  for (const std::size_t capacity : {1U, 3U, 64U}) {
    SCOPED_TRACE(capacity);
    constexpr int kItems = 5000;
    HandoffThread<int> producer(capacity, [](BoundedHandoff<int>& out) {
      for (int i = 0; i < kItems; ++i) ASSERT_TRUE(out.Push(i));
    });
    std::vector<int> taken;
    while (const std::optional<int> item = producer.handoff().Pop()) taken.push_back(*item);
    ASSERT_EQ(taken.size(), std::size_t{kItems});
    for (int i = 0; i < kItems; ++i) ASSERT_EQ(taken[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(producer.handoff().Pop()) << "the end stays the end";
  }
}

TEST(BoundedHandoff, ThePuttingSideWaitsAtTheBound) {
  constexpr int kCapacity = 3;
  std::atomic<int> pushed = 0;
  HandoffThread<int> producer(kCapacity, [&](BoundedHandoff<int>& out) {
    for (int i = 0; out.Push(i); ++i) ++pushed;
  });
  ASSERT_TRUE(Reaches(pushed, kCapacity));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(pushed.load(), kCapacity) << "an item beyond the bound was taken in";
  // Each item taken makes room for exactly one more.
  ASSERT_EQ(producer.handoff().Pop(), 0);
  ASSERT_TRUE(Reaches(pushed, kCapacity + 1));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(pushed.load(), kCapacity + 1);
}

TEST(BoundedHandoff, AFailureOfThePuttingThreadIsRethrownAfterItsItems) {
  HandoffThread<std::string> producer(4, [](BoundedHandoff<std::string>& out) {
    out.Push("one");
    out.Push("two");
    throw std::runtime_error("the disk went away");
  });
  auto& parts = producer.handoff();
  EXPECT_EQ(parts.Pop(), "one");
  EXPECT_EQ(parts.Pop(), "two");
  try {
    parts.Pop();
    FAIL() << "no failure after the last item";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "the disk went away");
  }
}

TEST(BoundedHandoff, AFailureOfTheTakingThreadFreesThePutterAndIsRethrownAtJoin) {
  HandoffThread<int> consumer(2, [](BoundedHandoff<int>& in) {
    in.Pop();
    throw std::runtime_error("cannot scan");
  });
  // The putting side would wait for ever at the bound if the failure did
  // not refuse its items.
  bool refused = false;
  for (int i = 0; i < 1000 && !refused; ++i) refused = !consumer.handoff().Push(i);
  EXPECT_TRUE(refused);
  consumer.handoff().Close();
  EXPECT_THROW(consumer.Join(), std::runtime_error);
}

TEST(BoundedHandoff, StoppingEarlyEndsTheThreadWhicheverSideWaits) {
  struct Case {
    const char* name;
    bool threadPuts;  // else the thread takes
    bool takeOne;     // the caller's side moves once before it stops
  };
  for (const Case& c : {Case{"putter waits at the bound", true, true},
                        Case{"putter waits, nothing taken", true, false},
                        Case{"taker waits for an item", false, false},
                        Case{"taker waits after one item", false, true}}) {
    SCOPED_TRACE(c.name);
    std::atomic<int> moved = 0;
    bool endedOnItsOwn = false;
    {
      HandoffThread<int> side(2, [&](BoundedHandoff<int>& handoff) {
        if (c.threadPuts) {
          for (int i = 0; handoff.Push(i); ++i) ++moved;
        } else {
          while (handoff.Pop()) ++moved;
        }
        endedOnItsOwn = true;
      });
      if (c.threadPuts) {
        ASSERT_TRUE(Reaches(moved, 2));  // the bound: it waits now
        if (c.takeOne) side.handoff().Pop();
      } else if (c.takeOne) {
        side.handoff().Push(7);
        ASSERT_TRUE(Reaches(moved, 1));
      }
      // Leaving the scope stops the handoff and joins the thread.
    }
    EXPECT_TRUE(endedOnItsOwn);
  }
}

TEST(BoundedHandoff, AGivenBackItemIsFilledAgain) {
  BoundedHandoff<std::u16string> handoff(2);
  const auto fill = [](std::u16string& part) {
    EXPECT_TRUE(part.empty()) << "a new buffer at first";
    part.assign(100000, u'x');
  };
  ASSERT_TRUE(handoff.PushFilled(fill));
  std::optional<std::u16string> spent = handoff.Pop();
  ASSERT_TRUE(spent);
  const char16_t* room = spent->data();
  handoff.GiveBack(std::move(*spent));
  ASSERT_TRUE(handoff.PushFilled([](std::u16string& part) { part.assign(u"again"); }));
  EXPECT_EQ(handoff.Pop()->data(), room) << "the spent buffer's memory is not reused";
  // The one given back is taken: the next is new again.
  ASSERT_TRUE(handoff.PushFilled(fill));
}

}  // namespace
}  // namespace glossomat::handoff
