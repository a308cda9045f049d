// Items arrive in order, no more than the bound wait at once, each item goes
// to one taker however many there are, a failure on either side reaches the
// other, and stopping early never leaves a thread waiting (a hang shows as
// the test's time running out).
#include "glossomat/base/bounded_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "glossomat/base/task_group.h"

namespace glossomat::base {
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

// One side of a queue on a thread of its own, as the programs run it.
template <typename T>
struct QueueSide {
  template <typename Work>
  QueueSide(std::size_t capacity, Work work) : queue(capacity) {
    queue.StopWith(group.StopToken());
    group.Run([this, work = std::move(work)]() mutable { AsSideOf(queue, work); });
  }
  BoundedQueue<T> queue;
  TaskGroup group;  // last: stopped and joined first
};

TEST(BoundedQueue, GivesEveryItemInOrderThenTheEnd) {
  for (const std::size_t capacity : {1U, 3U, 64U}) {
    SCOPED_TRACE(capacity);
    constexpr int kItems = 5000;
    QueueSide<int> producer(capacity, [](BoundedQueue<int>& out) {
      for (int i = 0; i < kItems; ++i) ASSERT_TRUE(out.Push(i));
    });
    std::vector<int> taken;
    while (const std::optional<int> item = producer.queue.Pop()) taken.push_back(*item);
    ASSERT_EQ(taken.size(), std::size_t{kItems});
    for (int i = 0; i < kItems; ++i) ASSERT_EQ(taken[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(producer.queue.Pop()) << "the end stays the end";
  }
}

TEST(BoundedQueue, ThePuttingSideWaitsAtTheBound) {
  constexpr int kCapacity = 3;
  std::atomic<int> pushed = 0;
  QueueSide<int> producer(kCapacity, [&](BoundedQueue<int>& out) {
    for (int i = 0; out.Push(i); ++i) ++pushed;
  });
  ASSERT_TRUE(Reaches(pushed, kCapacity));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(pushed.load(), kCapacity) << "an item beyond the bound was taken in";
  // Each item taken makes room for exactly one more.
  ASSERT_EQ(producer.queue.Pop(), 0);
  ASSERT_TRUE(Reaches(pushed, kCapacity + 1));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(pushed.load(), kCapacity + 1);
}

TEST(BoundedQueue, ManyTakersGetEachItemOnceAndAllSeeTheEnd) {
  for (const int putters : {1, 3}) {
    SCOPED_TRACE(putters);
    constexpr int kTakers = 4;
    constexpr int kItemsEach = 4000;
    BoundedQueue<int> queue(2);
    std::mutex takenMutex;
    std::vector<int> taken;
    std::atomic<int> takersEnded = 0;
    {
      TaskGroup group;
      queue.StopWith(group.StopToken());
      for (int t = 0; t < kTakers; ++t) {
        group.Run([&] {
          std::vector<int> mine;
          while (const std::optional<int> item = queue.Pop()) mine.push_back(*item);
          const std::lock_guard lock(takenMutex);
          taken.insert(taken.end(), mine.begin(), mine.end());
          ++takersEnded;
        });
      }
      TaskGroup putting;
      for (int p = 0; p < putters; ++p) {
        putting.Run([&queue, p] {
          for (int i = 0; i < kItemsEach; ++i) ASSERT_TRUE(queue.Push(p * kItemsEach + i));
        });
      }
      putting.Wait();
      queue.Close();
      group.Wait();
    }
    EXPECT_EQ(takersEnded.load(), kTakers);
    std::ranges::sort(taken);
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(putters * kItemsEach));
    for (std::size_t i = 0; i < taken.size(); ++i) ASSERT_EQ(taken[i], static_cast<int>(i));
  }
}

TEST(BoundedQueue, AFailureOfThePuttingThreadIsRethrownNeverReadAsTheEnd) {
  // The failure stops the group, and with it the queue, at a moment the
  // taker does not know: what it takes before the failure is some of the
  // items, in order, and then the failure, never the end.
  for (int run = 0; run < 50; ++run) {
    QueueSide<std::string> producer(4, [](BoundedQueue<std::string>& out) {
      out.Push("one");
      out.Push("two");
      throw std::runtime_error("the disk went away");
    });
    std::vector<std::string> taken;
    try {
      while (std::optional<std::string> part = producer.queue.Pop()) taken.push_back(*part);
      FAIL() << "the failure read as the end after " << taken.size() << " items";
    } catch (const std::runtime_error& failure) {
      EXPECT_STREQ(failure.what(), "the disk went away");
    }
    const std::vector<std::string> items = {"one", "two"};
    ASSERT_LE(taken.size(), items.size());
    EXPECT_TRUE(std::equal(taken.begin(), taken.end(), items.begin()));
  }
}

TEST(BoundedQueue, AFailureAfterItsItemsComesOnceTheyAreTaken) {
  BoundedQueue<std::string> queue(4);
  queue.Push("one");
  queue.Fail(std::make_exception_ptr(std::runtime_error("cut short")));
  EXPECT_FALSE(queue.Push("two")) << "an item after the failure was taken in";
  EXPECT_EQ(queue.Pop(), "one");
  EXPECT_THROW(queue.Pop(), std::runtime_error);
}

TEST(BoundedQueue, AFailureOfTheTakingThreadFreesThePutterAndIsRethrownAtWait) {
  QueueSide<int> consumer(2, [](BoundedQueue<int>& in) {
    in.Pop();
    throw std::runtime_error("cannot scan");
  });
  // The putting side would wait for ever at the bound if the failure did
  // not refuse its items.
  bool refused = false;
  for (int i = 0; i < 1000 && !refused; ++i) refused = !consumer.queue.Push(i);
  EXPECT_TRUE(refused);
  consumer.queue.Close();
  EXPECT_THROW(consumer.group.Wait(), std::runtime_error);
}

TEST(BoundedQueue, StoppingEarlyEndsTheThreadWhicheverSideWaits) {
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
      QueueSide<int> side(2, [&](BoundedQueue<int>& queue) {
        if (c.threadPuts) {
          for (int i = 0; queue.Push(i); ++i) ++moved;
        } else {
          while (queue.Pop()) ++moved;
        }
        endedOnItsOwn = true;
      });
      if (c.threadPuts) {
        ASSERT_TRUE(Reaches(moved, 2));  // the bound: it waits now
        if (c.takeOne) side.queue.Pop();
      } else if (c.takeOne) {
        side.queue.Push(7);
        ASSERT_TRUE(Reaches(moved, 1));
      }
      // Leaving the scope stops the group, which stops the queue, and joins.
    }
    EXPECT_TRUE(endedOnItsOwn);
  }
}

TEST(BoundedQueue, AGivenBackItemIsFilledAgain) {
  BoundedQueue<std::u16string> queue(2);
  const auto fill = [](std::u16string& part) {
    EXPECT_TRUE(part.empty()) << "a new buffer at first";
    part.assign(100000, u'x');
  };
  ASSERT_TRUE(queue.PushFilled(fill));
  std::optional<std::u16string> spent = queue.Pop();
  ASSERT_TRUE(spent);
  const char16_t* room = spent->data();
  queue.GiveBack(std::move(*spent));
  ASSERT_TRUE(queue.PushFilled([](std::u16string& part) { part.assign(u"again"); }));
  EXPECT_EQ(queue.Pop()->data(), room) << "the spent buffer's memory is not reused";
  // The one given back is taken: the next is new again.
  ASSERT_TRUE(queue.PushFilled(fill));
}

}  // namespace
}  // namespace glossomat::base
