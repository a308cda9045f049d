// The output does not depend on how many threads count: GLOSSOMAT_THREADS
// from 1 to 16 gives the same bytes for one text, many texts side by side
// and a total, in every format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

// A file of a megabyte or more is read in blocks side by side: every shape
// of text, every option and every way its reading can fail give the bytes
// one thread gives, out and err, on every count.
// Each run is a test of its own, so that they run side by side, and
// writes only the files it names.
class LargeFileOfAnyShapeTest : public ThreadCountTest,
                                public ::testing::WithParamInterface<std::string> {
 protected:
  void WriteNamedFiles(const std::string& arguments) {
    const auto named = [&](const std::string& name) {
      return arguments.find(name) != std::string::npos;
    };
    const std::string words = RandomWords(5, 260000);  // about 1.8 MB
    if (named("words.txt")) File("words.txt", words);
    if (named("crlf.txt") || named("lf.txt")) {
      std::string crlfLines;  // one word a line, CR LF: cut only after a line feed
      std::string lfLines;    // the same with LF: cut before a line feed
      for (std::size_t i = 0; crlfLines.size() < 1500000; ++i) {
        const std::string word = "слово" + std::to_string(i % 977) + "w" + std::string(i % 3, 'x');
        crlfLines += word + "\r\n";
        lfLines += word + "\n";
      }
      File("crlf.txt", crlfLines);
      File("lf.txt", lfLines);
    }
    if (named("cp1251.txt")) {
      // windows-1251: the first block decides; the others, read as UTF-8
      // meanwhile, fail and are read again.
      std::string cp1251;
      for (std::size_t i = 0; cp1251.size() < 1500000; ++i) {
        cp1251 += i % 5 == 0   ? "\xEF\xF0\xE8\xE2\xE5\xF2 "
                  : i % 7 == 0 ? "\xEC\xE8\xF0. "
                               : "\xE4\xEE\xEC\xE0 ";
      }
      File("cp1251.txt", cp1251);
    }
    if (named("late-latin1.txt")) {
      std::string asciiThenLatin1 = std::string(1200000, 'a');  // ASCII, then bytes no UTF-8
      for (std::size_t i = 0; i < asciiThenLatin1.size(); i += 7) asciiThenLatin1[i] = ' ';
      asciiThenLatin1 += " caf\xE9 na\xEFve\n";
      File("late-latin1.txt", asciiThenLatin1);
    }
    if (named("damaged.txt")) {
      std::string damaged = words;  // UTF-8 broken far from its start
      damaged[damaged.size() - 1000] = '\xFF';
      File("damaged.txt", damaged);
    }
    if (named("long-word.txt")) {
      File("long-word.txt",
           words.substr(0, 600000) + std::string(100000, 'z') + words.substr(600000));
    }
    if (named("utf16.txt")) {
      std::string utf16 = "\xFF\xFE";  // UTF-16LE with its byte-order mark
      for (const char c : words.substr(0, 700000)) {
        if (static_cast<unsigned char>(c) < 0x80) utf16 += std::string{c, '\0'};
      }
      File("utf16.txt", utf16);
    }
    if (named("stop.txt")) File("stop.txt", "слово\nabc\n");
  }
};

TEST_P(LargeFileOfAnyShapeTest, GivesTheSameOnEveryCount) {
  const std::string arguments = GetParam();
  WriteNamedFiles(arguments);
  ::setenv("GLOSSOMAT_THREADS", "1", 1);
  const CliRun one = Cli(arguments);
  EXPECT_GT(one.out.size() + one.err.size(), 20u);
  for (const char* threads : {"2", "3", "8", "16"}) {
    ::setenv("GLOSSOMAT_THREADS", threads, 1);
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.status, one.status) << threads << " threads";
    EXPECT_EQ(run.err, one.err) << threads << " threads";
    EXPECT_TRUE(run.out == one.out) << threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LargeFileOfAnyShapeTest,
    ::testing::Values("words.txt", "--format json words.txt", "--format tsv --top 50 words.txt",
                      "--stem words.txt", "--lemmas --format json words.txt", "--lemmas words.txt",
                      "--no-stop-words words.txt", "--stop-words stop.txt crlf.txt",
                      "--metrics words.txt", "--phrases 2 --top 20 words.txt",
                      // Phrases and repetitions from blocks cut anywhere, read
                      // again in another encoding, or left for the reading in order.
                      "--phrases 3 --repeats crlf.txt", "--repeats --format json lf.txt",
                      "--phrases 2 --format tsv cp1251.txt", "--phrases 2 --repeats damaged.txt",
                      "--phrases 3 --repeats 50 long-word.txt", "lf.txt",
                      "--format json cp1251.txt", "--encoding koi8-r cp1251.txt", "late-latin1.txt",
                      "damaged.txt", "long-word.txt", "utf16.txt"));

// A total's regular files are read as one run of blocks side by side:
// long ones cut in blocks, short ones several to a block. Files of every
// shape, and files such a run cannot read (UTF-16, damaged far into the
// file, missing, a folder, a pipe), among them in any place, give the
// bytes one thread gives, out and err, on every count and option. Each
// option is a test of its own, so that they run side by side.
class CorpusOfEveryShapeTest : public ThreadCountTest,
                               public ::testing::WithParamInterface<std::string> {
 protected:
  struct Corpus {
    std::vector<std::pair<std::string, std::string>> files;
    std::string names;     // the odd files among the short ones, some twice
    std::string eachOnce;  // each file once, for pipes
  };

  // The arguments of this test's run: NAMES stands for the corpus's names.
  std::string Arguments(const Corpus& corpus) const {
    std::string arguments = GetParam();
    const std::size_t at = arguments.find("NAMES");
    if (at != std::string::npos) arguments.replace(at, 5, corpus.names);
    return arguments;
  }

  Corpus WriteCorpus() {
    std::string crlfLines;  // cut only after a line feed
    for (std::size_t i = 0; crlfLines.size() < 220000; ++i) {
      crlfLines += "слово" + std::to_string(i % 977) + "\r\n";
    }
    std::string cp1251;  // the first block decides; later ones read as UTF-8 meanwhile
    for (std::size_t i = 0; cp1251.size() < 220000; ++i) {
      cp1251 += i % 5 == 0 ? "\xEF\xF0\xE8\xE2\xE5\xF2 " : "\xE4\xEE\xEC\xE0 ";
    }
    std::string damaged = RandomWords(41, 32000);  // UTF-8 broken far from its start
    damaged[damaged.size() - 1000] = '\xFF';
    std::string utf16 = "\xFF\xFE";
    for (const char c : RandomWords(42, 300)) {
      if (static_cast<unsigned char>(c) < 0x80) utf16 += std::string{c, '\0'};
    }
    std::vector<std::pair<std::string, std::string>> files = {
        {"long1.txt", RandomWords(40, 32000)},
        {"crlf.txt", crlfLines},
        {"cp1251.txt", cp1251},
        {"damaged.txt", damaged},
        {"utf16.txt", utf16},
        {"ends-cr.txt", "кот\r"},  // a CR at one file's end, a LF at the next one's start
        {"starts-lf.txt", "\nкот дом"},
        {"word.txt", "дом"},  // a word at one file's end, another at the next one's start
        {"word2.txt", "дым"},
        {"empty.txt", ""},
        {"small-cp1251.txt", "\xEC\xE0\xEC\xE0 \xEC\xFB\xEB\xE0 \xF0\xE0\xEC\xF3.\n"},
        {"small-utf16.txt", std::string("\xFF\xFE"
                                        "a\0b\0 \0c\0",
                                        10)},
    };
    for (std::uint32_t i = 0; i < 150; ++i) {
      files.emplace_back("s" + std::to_string(100 + i) + ".txt",
                         RandomWords(i + 50, 5 + 200 * (i % 7)));
    }
    std::string names;
    for (std::size_t i = 0; i < files.size(); ++i) {
      File(files[i].first, files[i].second);
      // The odd ones out spread among the short files, so that each stands
      // inside a run of blocks.
      if (i < 12) names += " " + files[i].first;
      if (i == 3) names += " missing.txt";
    }
    std::filesystem::create_directory(dir_ / "folder");
    std::string eachOnce = names + " folder";  // each file once, for the pipes below
    for (std::size_t i = 12; i < files.size(); ++i) {
      names += " " + files[i].first;
      eachOnce += " " + files[i].first;
      if (i == 40) names += " long1.txt folder";
      if (i == 90) names += " small-utf16.txt damaged.txt";
    }
    File("stop.txt", "слово\nabc\n");
    return {files, names, eachOnce};
  }
};

TEST_P(CorpusOfEveryShapeTest, GivesTheSameTotalOnEveryCount) {
  const Corpus corpus = WriteCorpus();
  const std::string arguments = Arguments(corpus);
  ::setenv("GLOSSOMAT_THREADS", "1", 1);
  const CliRun one = Cli(arguments);
  EXPECT_GT(one.out.size(), 400u);
  for (const char* threads : {"2", "3", "8", "16"}) {
    ::setenv("GLOSSOMAT_THREADS", threads, 1);
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.status, one.status) << threads << " threads";
    EXPECT_EQ(run.err, one.err) << threads << " threads";
    EXPECT_TRUE(run.out == one.out) << threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(Options, CorpusOfEveryShapeTest,
                         ::testing::Values("--total NAMES", "--total --format json NAMES",
                                           "--total --format tsv --top 50 NAMES",
                                           "--total --stem NAMES",
                                           "--total --lemmas --format json --top 100 NAMES",
                                           "--total --no-stop-words NAMES",
                                           "--total --stop-words stop.txt --format tsv NAMES",
                                           "--partial NAMES", "--total --metrics NAMES",
                                           "--total --encoding cp1251 cp1251.txt "
                                           "small-cp1251.txt s100.txt",
                                           "--total NAMES - <long1.txt"));

// The same files as pipes, which are read in order, one after another:
// the same bytes (a total's text and tsv name no file) and messages.
class CorpusAsPipesTest : public CorpusOfEveryShapeTest {};

TEST_P(CorpusAsPipesTest, GivesWhatTheFilesGive) {
  const Corpus corpus = WriteCorpus();
  std::string pipes = "rm -rf pipes && mkdir pipes pipes/folder && cd pipes";
  for (const auto& [name, bytes] : corpus.files) {
    pipes += " && mkfifo " + name + " && { cat ../" + name + " >" + name + " & }";
  }
  const std::string arguments = GetParam();
  for (const char* threads : {"1", "8"}) {
    ::setenv("GLOSSOMAT_THREADS", threads, 1);
    const CliRun read = Shell("cd . && CLI " + arguments + corpus.eachOnce);
    const CliRun piped =
        Shell(pipes + " && CLI " + arguments + corpus.eachOnce + "; s=$?; wait; (exit $s)");
    EXPECT_EQ(read.status, piped.status) << threads << " threads";
    EXPECT_EQ(read.err, piped.err) << threads << " threads";
    EXPECT_GT(read.out.size(), 400u);
    EXPECT_TRUE(read.out == piped.out) << threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(Options, CorpusAsPipesTest,
                         ::testing::Values("--total", "--total --format tsv --top 50 --stem",
                                           "--partial --no-stop-words"));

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
