// The output does not depend on how many threads count: GLOSSOMAT_THREADS
// from 1 to 16 gives the same bytes for one text, many texts side by side
// and a total, in every format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "cli_run.h"

namespace {

using glossomat::testing::CliRun;
using glossomat::testing::CliTest;

// `words` random words of Latin or Cyrillic letters, so that nearly every
// word is new and the list is long enough to be ordered on several threads.
std::string RandomWords(std::uint32_t seed, std::size_t words) {
  static const std::string latin = "abcdefghijklmnopqrstuvwxyz";
  static const char* const cyrillic[] = {"а", "б", "в", "г", "д", "е", "ж", "з", "и", "к",
                                         "л", "м", "н", "о", "п", "р", "с", "т", "у", "ё"};
  std::mt19937 random(seed);
  std::string text;
  for (std::size_t i = 0; i < words; ++i) {
    const std::size_t length = 2 + random() % 7;
    const bool russian = random() % 2 == 0;
    for (std::size_t j = 0; j < length; ++j) {
      if (russian) {
        text += cyrillic[random() % std::size(cyrillic)];
      } else {
        text += latin[random() % latin.size()];
      }
    }
    text += i % 11 == 10 ? ".\n" : i % 4 == 3 ? ", " : " ";
  }
  return text;
}

class ThreadCountTest : public CliTest {
 protected:
  void TearDown() override { ::unsetenv("GLOSSOMAT_THREADS"); }

  std::string OnThreads(const std::string& threads, const std::string& arguments) {
    ::setenv("GLOSSOMAT_THREADS", threads.c_str(), 1);
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.status, 0) << threads << " threads: " << arguments << "\n" << run.err;
    return run.out;
  }
};

TEST_F(ThreadCountTest, EveryThreadCountPrintsTheSameBytes) {
  // 150 k words, most of them distinct: a list ordered on several threads.
  File("large.txt", RandomWords(1, 150000));
  std::string small;
  for (std::uint32_t i = 0; i < 24; ++i) {
    const std::string name = "s" + std::to_string(100 + i) + ".txt";
    File(name, RandomWords(i + 2, 10 + 300 * (i % 5)));
    small += " " + name;
  }
  const std::string runs[] = {
      "large.txt",
      "--format json" + small + " large.txt",
      "--total --format tsv" + small + " large.txt",
      "--total --stem --metrics" + small + " large.txt",
      "--partial --no-stop-words" + small + " large.txt",
  };
  for (const std::string& arguments : runs) {
    SCOPED_TRACE(arguments);
    const std::string one = OnThreads("1", arguments);
    EXPECT_GT(one.size(), 100000u);
    for (const char* threads : {"2", "3", "8", "16"}) {
      EXPECT_TRUE(OnThreads(threads, arguments) == one) << threads << " threads";
    }
  }
}

// A file that cannot be read, among short ones counted a group at a time,
// is reported in its place and leaves the others' total whole.
TEST_F(ThreadCountTest, AFailedFileAmongManyIsReportedTheSameOnEveryCount) {
  std::string files;
  std::string without;
  for (std::uint32_t i = 0; i < 40; ++i) {
    const std::string name = "s" + std::to_string(100 + i) + ".txt";
    File(name, RandomWords(i + 7, 20 + 40 * (i % 3)));
    files += " " + name;
    without += " " + name;
    if (i == 17) files += " missing.txt";
  }
  ::setenv("GLOSSOMAT_THREADS", "1", 1);
  const CliRun alone = Cli("--total --format json" + without);
  for (const char* threads : {"1", "2", "3", "8", "16"}) {
    SCOPED_TRACE(threads);
    ::setenv("GLOSSOMAT_THREADS", threads, 1);
    const CliRun run = Cli("--total --format json" + files);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "glossomat-cli: missing.txt: No such file or directory\n");
    EXPECT_EQ(run.out, alone.out);
  }
}

TEST_F(ThreadCountTest, AThreadCountThatIsNoCountIsAUsageError) {
  File("a.txt", "слово\n");
  for (const char* threads : {"0", "-1", "two", "", "1025", "8 "}) {
    SCOPED_TRACE(threads);
    ::setenv("GLOSSOMAT_THREADS", threads, 1);
    const CliRun run = Cli("a.txt");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("GLOSSOMAT_THREADS"), std::string::npos) << run.err;
  }
}

}  // namespace
