// A group's tasks all see one stop, whoever asks for it (the owner, a task
// that failed, the group going away), and Wait rethrows the first failure
// once. A task that misses the stop hangs the test until its time runs out.
#include "glossomat/base/task_group.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>

namespace glossomat::base {
namespace {

using namespace std::chrono_literals;

constexpr int kTasks = 6;

// Waits until asked to stop, then counts itself.
void WaitForStop(const std::stop_token& stop, std::atomic<int>& stopped) {
  while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
  ++stopped;
}

TEST(TaskGroup, EveryTaskSeesTheStopWhoeverAsks) {
  enum class Asker { kOwner, kFailedTask, kGroupGoingAway };
  struct Case {
    const char* name;
    Asker asker;
  };
  for (const Case& c :
       {Case{"the owner", Asker::kOwner}, Case{"a task that fails", Asker::kFailedTask},
        Case{"the group going away", Asker::kGroupGoingAway}}) {
    SCOPED_TRACE(c.name);
    std::atomic<int> stopped = 0;
    std::latch started(kTasks);
    {
      TaskGroup group;
      for (int i = 0; i < kTasks; ++i) {
        group.Run([&](std::stop_token stop) {
          started.count_down();
          WaitForStop(stop, stopped);
        });
      }
      started.wait();
      switch (c.asker) {
        case Asker::kOwner:
          group.RequestStop();
          EXPECT_NO_THROW(group.Wait());
          break;
        case Asker::kFailedTask:
          group.Run([] { throw std::runtime_error("no room"); });
          EXPECT_THROW(group.Wait(), std::runtime_error);
          break;
        case Asker::kGroupGoingAway:
          break;
      }
    }
    EXPECT_EQ(stopped.load(), kTasks);
  }
}

TEST(TaskGroup, WaitRethrowsTheFirstFailureOnce) {
  TaskGroup group;
  std::latch firstThrown(1);
  group.Run([&] {
    firstThrown.count_down();
    throw std::runtime_error("first");
  });
  for (int i = 0; i < kTasks; ++i) {
    group.Run([&] {
      firstThrown.wait();
      // The stop the first failure asked for comes before this throw.
      while (!group.StopToken().stop_requested()) std::this_thread::sleep_for(1ms);
      throw std::logic_error("later");
    });
  }
  try {
    group.Wait();
    FAIL() << "no failure rethrown";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "first");
  }
  EXPECT_NO_THROW(group.Wait()) << "the failure came twice";
}

TEST(TaskGroup, WaitWithoutFailureGivesEveryTasksWork) {
  std::atomic<int> done = 0;
  TaskGroup group;
  for (int i = 0; i < kTasks; ++i) group.Run([&] { ++done; });
  group.Wait();
  EXPECT_EQ(done.load(), kTasks);
  EXPECT_FALSE(group.StopToken().stop_requested());
}

}  // namespace
}  // namespace glossomat::base
