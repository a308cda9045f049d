// --partial and --merge on the real program: partial tables of any split of
// the inputs, merged in any tree, print what --total over the inputs prints;
// a damaged table is an error naming its file and line, never a total.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

using glossomat::testing::CliRun;
using glossomat::testing::CliTest;

// A text of about `words` words drawn from a small vocabulary of Russian and
// English forms by a skewed law, in sentences with capitals and commas, so
// that texts share most of their words but not their order of first
// appearance.
std::string GeneratedText(std::uint32_t seed, std::size_t words) {
  static const std::vector<std::string> stems = {"кош", "собак", "дом",  "лес",  "рек",
                                                 "run", "walk",  "book", "tree", "stone"};
  static const std::vector<std::string> endings = {"", "а", "и", "у", "ой", "ами", "s", "ing"};
  static const std::vector<std::string> function = {"и", "в", "не", "на", "the", "of"};
  std::mt19937 random(seed);
  std::string text;
  for (std::size_t i = 0; i < words; ++i) {
    const std::size_t draw = random() % 1000;
    std::string word;
    if (draw < 250) {
      word = function[draw % function.size()];
    } else {
      word = stems[random() % stems.size()] + endings[random() % endings.size()];
      // A long tail of words used once or twice.
      if (draw > 900) word += "ч" + std::to_string(random() % 5000);
    }
    if (i % 9 == 0 && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 32);
    text += word;
    text += i % 13 == 12 ? ".\n" : i % 5 == 4 ? ", " : " ";
  }
  return text + "\n";
}

class PartialMergeTest : public CliTest {
 protected:
  // Five texts of very different lengths, the longest past the length from
  // which --total counts a text into the corpus's own table.
  void WriteCorpus() {
    const std::size_t lengths[] = {3000, 40, 1, 420000, 9000};
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
      File("t" + std::to_string(i) + ".txt",
           GeneratedText(static_cast<std::uint32_t>(i + 1), lengths[i]));
    }
    File("empty.txt", "");
    File("stop.txt", "лес\nThe\n");
  }

  // Runs the program, expecting it to succeed; its output.
  std::string Ok(const std::string& arguments, const std::string& input = "") {
    const CliRun run = Cli(arguments, input);
    EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
    EXPECT_EQ(run.err, "") << arguments;
    return run.out;
  }
  // The same, its output kept in the fixture's file `name`.
  void Save(const std::string& name, const std::string& arguments) { File(name, Ok(arguments)); }
};

TEST_F(PartialMergeTest, AnyShardsAndTreeOfMergesGiveTheTotal) {
  WriteCorpus();
  const std::string all = "t0.txt t1.txt empty.txt t2.txt t3.txt t4.txt";
  struct Plan {
    const char* name;
    // Each shard's files, counted into p<index>; then the merges, each
    // writing m<index> from the tables named; the last one is printed.
    std::vector<std::string> shards;
    std::vector<std::string> merges;
  };
  const Plan plans[] = {
      {"one table for all", {all}, {"p0"}},
      {"one table per file",
       {"t0.txt", "t1.txt", "empty.txt", "t2.txt", "t3.txt", "t4.txt"},
       {"p0 p1 p2 p3 p4 p5"}},
      {"uneven shards", {"t0.txt", "t1.txt empty.txt t2.txt t3.txt", "t4.txt"}, {"p0 p1 p2"}},
      {"a tree of merges",
       {"t0.txt t1.txt", "empty.txt", "t2.txt", "t3.txt", "t4.txt"},
       {"p0 p1", "p2 p3", "m0 m1", "m2 p4"}},
  };
  struct Options {
    const char* counting;  // given to --total and --partial
    const char* printing;  // given to --total and the final --merge
  };
  const Options optionSets[] = {
      {"", ""},
      {"", "--format json"},
      {"", "--format tsv --top 7"},
      {"--stem", "--format tsv"},
      {"--stem --no-stop-words", "--top 3"},
      {"--stop-words stop.txt", "--format json"},
      {"--metrics", "--metrics --format json"},
      {"--metrics --stem", "--metrics --format tsv --top 5"},
  };
  for (const Options& options : optionSets) {
    const std::string expected =
        Ok(std::string("--total ") + options.counting + " " + options.printing + " " + all);
    for (const Plan& plan : plans) {
      SCOPED_TRACE(std::string(plan.name) + " with " + options.counting + " / " + options.printing);
      for (std::size_t i = 0; i < plan.shards.size(); ++i) {
        Save("p" + std::to_string(i),
             std::string("--partial ") + options.counting + " " + plan.shards[i]);
      }
      for (std::size_t i = 0; i + 1 < plan.merges.size(); ++i) {
        Save("m" + std::to_string(i), "--merge --partial " + plan.merges[i]);
      }
      EXPECT_EQ(Ok(std::string("--merge ") + options.printing + " " + plan.merges.back()),
                expected);
    }
  }
}

TEST_F(PartialMergeTest, TablesOfDifferentShapesAreRefusedNamingBoth) {
  WriteCorpus();
  Save("words", "--partial t0.txt");
  Save("stem", "--partial --stem t1.txt");
  Save("none", "--partial --no-stop-words t1.txt");
  Save("own", "--partial --stop-words stop.txt t1.txt");
  struct Case {
    const char* tables;
    const char* what;
  };
  const Case cases[] = {
      {"words stem", "different grouping"},
      {"stem words", "different grouping"},
      {"words none", "different stop words"},
      {"none own", "different stop words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tables);
    const CliRun run = Cli(std::string("--merge ") + c.tables);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::string tables = c.tables;
    const std::string first = tables.substr(0, tables.find(' '));
    const std::string second = tables.substr(tables.find(' ') + 1);
    EXPECT_NE(run.err.find(first + " and " + second + " were made with " + c.what),
              std::string::npos)
        << run.err;
  }
  // --metrics needs the sentence counts, which only --partial --metrics keeps.
  const CliRun metrics = Cli("--merge --metrics words");
  EXPECT_EQ(metrics.status, 2);
  EXPECT_NE(metrics.err.find("words holds no sentence counts"), std::string::npos) << metrics.err;
  // What shapes the counting belongs to --partial; what shapes the printing to --merge.
  for (const char* arguments : {"--merge --stem words", "--merge --no-stop-words words",
                                "--partial --top 3 t0.txt", "--partial --format json t0.txt"}) {
    SCOPED_TRACE(arguments);
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
  }
}

// Replaces the first `from` in `text` with `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(PartialMergeTest, ADamagedTableIsAnErrorNamingItsFileAndLine) {
  File("a.txt", "Кошки и кошка. Dogs, dog!\n");
  File("b.txt", "dog dog собака\n");
  const std::string good = Ok("--partial a.txt b.txt");
  // The table's lines: 1 magic, 2 grouping, 3 stop words, 4-5 inputs,
  // 6-18 figures, 19-23 the entries (кошки, кошка, dogs, dog, собака), 24 end.
  ASSERT_NE(good.find("\n1 1 кошки\n1 2 кошка\n1 3 dogs\n3 4 dog\n1 5 собака\nend 5 7 "),
            std::string::npos)
      << good;
  File("good", good);
  struct Case {
    const char* name;
    std::string table;
    int line;
    const char* fault;
  };
  const Case cases[] = {
      {"empty", "", 1, "not a partial table"},
      {"another file", "Кошки и кошка.\n", 1, "not a partial table"},
      {"a later version", Replaced(good, "glossomat-partial 1\n", "glossomat-partial 2\n"), 1,
       "version 2"},
      {"a figure missing", Replaced(good, "figure Digits 0\n", ""), 13, "figure Digits"},
      {"a count changed", Replaced(good, "\n3 4 dog\n", "\n4 4 dog\n"), 24, "counting 7 words"},
      {"an entry missing", Replaced(good, "\n1 2 кошка\n", "\n"), 23, "holds 4"},
      {"a word changed", Replaced(good, " кошка\n", " кашка\n"), 24, "checksum"},
      {"entries out of order", Replaced(good, "\n1 2 кошка\n", "\n1 9 кошка\n"), 21,
       "first position"},
      {"a word twice", Replaced(good, "\n1 2 кошка\n", "\n1 2 кошки\n"), 20, "a second time"},
      // The first fault is named, though the entries are looked up a run at a time.
      {"a word twice, a later entry damaged",
       Replaced(Replaced(good, "\n1 2 кошка\n", "\n1 2 кошки\n"), "\n1 3 dogs\n", "\n0 3 dogs\n"),
       20, "a second time"},
      {"a word twice, then cut short",
       Replaced(good, "\n1 2 кошка\n", "\n1 2 кошки\n").substr(0, good.rfind("end ")), 20,
       "a second time"},
      {"a count of zero", Replaced(good, "\n1 3 dogs\n", "\n0 3 dogs\n"), 21, "not an entry"},
      {"CR LF line breaks", Replaced(good, "grouping words\n", "grouping words\r\n"), 2,
       "grouping"},
      {"text after the end", good + "1 6 кот\n", 25, "after the end line"},
      {"no end line", good.substr(0, good.rfind("end ")), 24, "cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    File("bad", c.table);
    const CliRun run = Cli("--merge good bad");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::string where = "bad: line " + std::to_string(c.line) + ": ";
    EXPECT_NE(run.err.find(where), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.fault), std::string::npos) << run.err;
  }
  // Cut anywhere, a table is refused: a total of part of it is never printed.
  for (std::size_t length = 0; length < good.size(); length += 5) {
    SCOPED_TRACE(length);
    File("cut", good.substr(0, length));
    const CliRun run = Cli("--merge cut");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cut: line "), std::string::npos) << run.err;
  }
}

// Names with spaces, controls and "%" come back as given, and a table read
// from standard input merges as a file does.
TEST_F(PartialMergeTest, NamesAndStandardInputSurviveTheTable) {
  File("my notes%20.txt", "Слово\tи слово.\n");
  File("b.txt", "dog\n");
  const std::string expected = Ok("--total --format json 'my notes%20.txt' b.txt");
  const std::string table = Ok("--partial 'my notes%20.txt'");
  EXPECT_NE(table.find("\ninput utf-8 my%20notes%2520.txt\n"), std::string::npos) << table;
  Save("q", "--partial b.txt");
  EXPECT_EQ(Ok("--merge --format json - q", table), expected);
}

}  // namespace
