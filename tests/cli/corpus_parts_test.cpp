// The parts behind --total and --stop-words: the merged list, the inputs
// analysed side by side, the stop-word file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <thread>

#include "glossomat/engine/stop_word_set.h"
#include "inputs_in_order.h"
#include "merged_word_list.h"
#include "stop_word_file.h"

namespace glossomat::cli {
namespace {

namespace fs = std::filesystem;

TEST(MergedWordList, SumsCountsInOrderOfFirstAppearanceAcrossTexts) {
  constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
  MergedWordList merged;
  // "b" starts at the largest 32-bit count, so the same count from the second text takes its sum
  // to 4294967294, past what std::int32_t can hold.
  merged.Add(std::vector<TWordFreqList::Entry>{{u"b", kMax32}, {u"a", 1}});
  // This text lists c, a, b, yet the result is b, a, c: words known from the first text keep their
  // places and only c goes to the end.
  merged.Add(std::vector<TWordFreqList::Entry>{{u"c", 2}, {u"a", 3}, {u"b", kMax32}});
  merged.Add(std::vector<TWordFreqList::Entry>{});
  EXPECT_EQ(merged.Take(),
            (std::vector<CountedWord>{{u"b", std::int64_t{2} * kMax32}, {u"a", 4}, {u"c", 2}}));
  // Take hands the list out and leaves nothing behind, so a second call must not return the same
  // words again.
  EXPECT_TRUE(merged.Take().empty());
}

TEST(AnalyzeInputsInOrder, TakesOutcomesInTheOrderGivenWhateverOrderTheyFinishIn) {
  for (const unsigned threads : {1u, 2u, 5u}) {
    SCOPED_TRACE(threads);
    std::vector<std::string> names;
    // The names are numbers because the delay is worked out from them: "0" sleeps 24 ms and "11"
    // only 2 ms.
    for (int i = 0; i < 12; ++i) names.push_back(std::to_string(i));
    std::atomic<int> running = 0;
    std::atomic<int> mostRunning = 0;
    std::vector<std::string> taken;
    AnalyzeInputsInOrder(
        names,
        [&](std::size_t, const std::string& name) {
          mostRunning = std::max(mostRunning.load(), ++running);
          // Earlier inputs take longer, so later ones finish first.
          std::this_thread::sleep_for(std::chrono::milliseconds(2 * (12 - std::stoi(name))));
          --running;
          InputOutcome outcome;
          // This failure is returned as an outcome, not thrown, so input 3 is taken in its turn
          // and the inputs after it go on.
          if (name == "3") {
            outcome.failure = "bad";
          } else {
            outcome.report.emplace().name = name;
          }
          return outcome;
        },
        [&](std::size_t index, InputOutcome&& outcome) {
          EXPECT_EQ(outcome.report ? outcome.report->name : outcome.failure,
                    index == 3 ? "bad" : names[index]);
          // The vector has no lock, so this relies on calls to the taker not overlapping.
          taken.push_back(names[index]);
        },
        threads, 2 * threads);
    EXPECT_EQ(taken, names);
    EXPECT_LE(mostRunning.load(), static_cast<int>(threads));
  }
  // One counter serves both callbacks, since for an empty list neither may run.
  int calls = 0;
  AnalyzeInputsInOrder(
      {}, [&](std::size_t, const std::string&) { return ++calls, InputOutcome{}; },
      [&](std::size_t, InputOutcome&&) { ++calls; }, 2, 4);
  EXPECT_EQ(calls, 0);
}

TEST(AnalyzeInputsInOrder, StaysAFewInputsAheadOfASlowTaker) {
  struct Case {
    unsigned threads;
    std::size_t ahead;
    int mostAhead;  // started after the one taken
  };
  // In each row the bound is the larger of the other two numbers: 3 threads with 1 ahead may still
  // have 3 inputs started.
  for (const Case& c : {Case{2, 4, 4}, Case{2, 2, 2}, Case{3, 1, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.threads << " threads, " << c.ahead << " ahead");
    std::vector<std::string> names(40, "x");
    std::atomic<int> started = 0;
    int mostAhead = 0;
    AnalyzeInputsInOrder(
        names,
        [&](std::size_t, const std::string&) {
          ++started;
          return InputOutcome{};
        },
        [&](std::size_t index, InputOutcome&&) {
          // The pause gives the threads time to run as far ahead as they are let.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          // The input being taken counts as done, hence index + 1: with 10 started while index 5
          // is taken, 4 are ahead.
          mostAhead = std::max(mostAhead, started.load() - static_cast<int>(index + 1));
        },
        c.threads, c.ahead);
    EXPECT_EQ(started.load(), 40);
    EXPECT_LE(mostAhead, c.mostAhead);
  }
}

// What analysing or taking an input throws ends the reading at that input,
// on the calling thread, after every input before it was taken; the threads
// start only the few inputs already let ahead.
TEST(AnalyzeInputsInOrder, AThrowEndsTheReadingAfterTheInputsBeforeIt) {
  struct Case {
    const char* what;
    bool inTake;
  };
  for (const unsigned threads : {1u, 3u}) {
    for (const Case& c : {Case{"analyse", false}, Case{"take", true}}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads, " << c.what);
      const std::vector<std::string> names(40, "x");
      std::atomic<int> started = 0;
      std::vector<std::size_t> taken;
      const auto analyze = [&](std::size_t index, const std::string&) {
        ++started;
        if (!c.inTake && index == 5) throw std::runtime_error("analyse 5");
        return InputOutcome{};
      };
      const auto take = [&](std::size_t index, InputOutcome&&) {
        if (c.inTake && index == 5) throw std::runtime_error("take 5");
        taken.push_back(index);
      };
      try {
        AnalyzeInputsInOrder(names, analyze, take, threads, 2 * threads);
        // Reached only if the call returned normally; it records the failure without leaving the
        // test, so the checks below still run.
        ADD_FAILURE() << "nothing thrown";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), std::string(c.what) + " 5");
      }
      EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
      // Inputs 0 to 5 make six, the failing one included, and 2 * threads more may have been let
      // ahead: at most 12 of the 40 with 3 threads.
      EXPECT_LE(started.load(), 6 + 2 * static_cast<int>(threads));
    }
  }
}

class StopWordFileTest : public ::testing::Test {
 protected:
  // The file is named after the running test, so tests do not overwrite each other's, but a second
  // call in one test replaces the first file.
  static fs::path Write(const std::string& bytes) {
    const fs::path dir = fs::path(GLOSSOMAT_TEST_TMP) / "stop_word_file";
    fs::create_directories(dir);
    fs::path path = dir / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the path is returned; binary mode keeps them as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(StopWordFileTest, SkipsCommentsAndBlankLinesAndKeepsCapitalsForTheSetToFold) {
  // The byte-order mark stands before the first "#": if it were kept, that line would be read as a
  // word. The last line has no line break and must still count.
  const fs::path path = Write(
      "\xEF\xBB\xBF# Russian\r\n"
      "ПРИ\r\n"
      "\r\n"
      "  \t\n"
      "\tЁж  \n"
      "#the\n"
      "  # an indented comment\n"
      "The");
  const std::vector<std::u16string> words = ReadStopWordFile(path.string());
  EXPECT_EQ(words, (std::vector<std::u16string>{u"ПРИ", u"Ёж", u"The"}));
  const StopWordSet set(words);
  EXPECT_TRUE(set.Contains(u"при"));
  EXPECT_TRUE(set.Contains(u"ёж"));
  EXPECT_TRUE(set.Contains(u"the"));
  EXPECT_FALSE(set.Contains(u"russian"));
  // "и" is in the built-in list, so its absence shows that a set made from a file's words holds
  // those words alone.
  EXPECT_FALSE(set.Contains(u"и"));
}

TEST_F(StopWordFileTest, NamesTheFileWhenItCannotBeUsed) {
  // "ok" and its line break take offsets 0 to 2; the lead byte at 3 has no continuation byte after
  // it.
  const fs::path invalid = Write("ok\n\xD0\n");
  // The inner handler checks the message and rethrows, so that EXPECT_THROW can check the type as
  // well.
  EXPECT_THROW(
      {
        try {
          ReadStopWordFile(invalid.string());
        } catch (const StopWordFileError& error) {
          EXPECT_EQ(error.what(), invalid.string() + ": invalid UTF-8 at byte offset 3");
          throw;
        }
      },
      StopWordFileError);
  const std::string missing = (invalid.parent_path() / "missing").string();
  EXPECT_THROW(
      {
        try {
          ReadStopWordFile(missing);
        } catch (const StopWordFileError& error) {
          EXPECT_EQ(error.what(), missing + ": No such file or directory");
          throw;
        }
      },
      StopWordFileError);
}

TEST(ChosenStopWords, BuiltInOwnOrNone) {
  EXPECT_TRUE(ChosenStopWords(ListOptions{}).Set().Contains(u"и"));
  ListOptions none;
  none.noStopWords = true;
  EXPECT_EQ(ChosenStopWords(none).Set().Size(), 0u);
}

}  // namespace
}  // namespace glossomat::cli
