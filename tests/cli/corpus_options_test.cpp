// glossomat-cli's list options (--total, --stop-words, --no-stop-words,
// --stem, --top) on the real program, in all three formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "cli_run.h"
#include "corpus_text.h"

namespace {

namespace fs = std::filesystem;
using glossomat::testing::CliRun;
using glossomat::testing::CliTest;
using Rows = std::vector<std::pair<std::string, std::int64_t>>;

class CorpusOptionsTest : public CliTest {
 protected:
  void WriteFixtures() {
    File("a.txt", "Кошки и кошка. Dogs, dog!\n");
    File("b.txt", "кошку и собака собаки dog dog\n");
    // Comments, a blank line, capitals, spaces and a CR around a word; "и"
    // is only in a comment, so it is no stop word here.
    File("stop.txt", "# words to leave out\n\nКОШКА\n  Dog \r\n#и\n");
  }
};

struct ListCase {
  const char* arguments;
  std::string input;  // standard input
  Rows rows;
  std::int64_t words, distinct, stopWords;
};

std::string TsvOf(const Rows& rows) {
  std::string tsv = "word\tcount\n";
  for (const auto& [word, count] : rows) tsv += word + "\t" + std::to_string(count) + "\n";
  return tsv;
}

TEST_F(CorpusOptionsTest, EachOptionAndTheirCombinationsInAllThreeFormats) {
  WriteFixtures();
  const std::string a = "Кошки и кошка. Dogs, dog!\n";
  const ListCase cases[] = {
      {"a.txt", "", {{"кошки", 1}, {"кошка", 1}, {"dogs", 1}, {"dog", 1}}, 5, 4, 1},
      {"--total a.txt b.txt",
       "",
       {{"dog", 3},
        {"кошки", 1},
        {"кошка", 1},
        {"dogs", 1},
        {"кошку", 1},
        {"собака", 1},
        {"собаки", 1}},
       11,
       7,
       2},
      {"--total b.txt a.txt",
       "",
       {{"dog", 3},
        {"кошку", 1},
        {"собака", 1},
        {"собаки", 1},
        {"кошки", 1},
        {"кошка", 1},
        {"dogs", 1}},
       11,
       7,
       2},
      {"--no-stop-words a.txt",
       "",
       {{"кошки", 1}, {"и", 1}, {"кошка", 1}, {"dogs", 1}, {"dog", 1}},
       5,
       5,
       0},
      {"--stop-words stop.txt a.txt", "", {{"кошки", 1}, {"и", 1}, {"dogs", 1}}, 5, 3, 2},
      {"--stem a.txt", "", {{"кошки", 2}, {"dogs", 2}}, 5, 2, 1},
      {"--stem",
       "кошки кошка кошку кошка собака собаки dogs dog running и",
       {{"кошка", 4}, {"собака", 2}, {"dogs", 2}, {"running", 1}},
       10,
       4,
       1},
      {"--top 2 --total a.txt b.txt", "", {{"dog", 3}, {"кошки", 1}}, 11, 7, 2},
      {"--top 0 a.txt", "", {}, 5, 4, 1},
      {"--top 9 a.txt", "", {{"кошки", 1}, {"кошка", 1}, {"dogs", 1}, {"dog", 1}}, 5, 4, 1},
      {"--total --stem a.txt b.txt", "", {{"dog", 4}, {"кошки", 3}, {"собака", 2}}, 11, 3, 2},
      {"--total --stem - b.txt", a, {{"dog", 4}, {"кошки", 3}, {"собака", 2}}, 11, 3, 2},
      {"--total --stem --no-stop-words --top 2 a.txt b.txt",
       "",
       {{"dog", 4}, {"кошки", 3}},
       11,
       4,
       0},
      {"--lemmas a.txt", "", {{"кошка", 2}, {"dog", 2}}, 5, 2, 1},
      {"--lemmas",
       "кошки кошка кошку кошка собака собаки dogs dog running и шли шёл люди",
       {{"кошка", 4}, {"собака", 2}, {"dog", 2}, {"идти", 2}, {"run", 1}, {"человек", 1}},
       13,
       6,
       1},
      {"--total --lemmas --top 2 a.txt b.txt", "", {{"dog", 4}, {"кошка", 3}}, 11, 3, 2},
      // Stop words are left out of the list before grouping: "кошка" is one,
      // yet "кошки" and "кошку" still go to the lemma кошка.
      {"--total --stop-words stop.txt --lemmas a.txt b.txt",
       "",
       {{"кошка", 2}, {"и", 2}, {"собака", 2}, {"dog", 1}},
       11,
       4,
       4},
      // Stop words go before stemming: "dog" is one, "dogs" stays.
      {"--total --stop-words stop.txt --stem a.txt b.txt",
       "",
       {{"кошки", 2}, {"и", 2}, {"собака", 2}, {"dogs", 1}},
       11,
       4,
       4},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun tsv = Cli(std::string(c.arguments) + " --format tsv", c.input);
    EXPECT_EQ(tsv.status, 0) << tsv.err;
    EXPECT_EQ(tsv.out, TsvOf(c.rows));

    const CliRun json = Cli(std::string(c.arguments) + " --format json", c.input);
    EXPECT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(json.out.find('\n'), json.out.size() - 1) << "one block, one line";
    const auto object = nlohmann::json::parse(json.out);
    Rows rows;  // a grouped entry is an object, a plain one a pair
    for (const auto& entry : object["frequency"]) {
      rows.emplace_back(entry.is_object() ? entry["word"] : entry[0],
                        entry.is_object() ? entry["count"] : entry[1]);
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(object["figures"]["Words"], c.words);
    EXPECT_EQ(object["figures"]["DistinctWords"], c.distinct);
    EXPECT_EQ(object["figures"]["StopWordHits"], c.stopWords);

    const CliRun text = Cli(c.arguments, c.input);
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.find("==>"), std::string::npos);
    EXPECT_NE(text.out.find("всего разных слов " + std::to_string(c.distinct) + "\n"),
              std::string::npos);
    EXPECT_NE(
        text.out.find("всего предлогов и местоимений " + std::to_string(c.stopWords) + "\n\n"),
        std::string::npos);
    std::string lines;
    for (const auto& [word, count] : c.rows) lines += word + " - " + std::to_string(count) + "\n";
    EXPECT_TRUE(text.out.ends_with("\n\n" + lines)) << text.out;
  }
}

TEST_F(CorpusOptionsTest, WithoutTotalEachFileIsGroupedAndCutOnItsOwn) {
  WriteFixtures();
  const CliRun run = Cli("--stem --top 1 a.txt b.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::size_t second = run.out.find("\n\n==> b.txt <==\n");
  ASSERT_EQ(run.out.find("==> a.txt <==\n"), 0u);
  ASSERT_NE(second, std::string::npos);
  const std::string blockA = run.out.substr(0, second + 1);
  const std::string blockB = run.out.substr(second + 2);
  EXPECT_NE(blockA.find("всего разных слов 2\n"), std::string::npos);
  EXPECT_TRUE(blockA.ends_with("\n\nкошки - 2\n")) << blockA;
  EXPECT_NE(blockB.find("всего разных слов 3\n"), std::string::npos);
  EXPECT_TRUE(blockB.ends_with("\n\nсобака - 2\n")) << blockB;

  const CliRun json = Cli("--stem --format json a.txt b.txt");
  std::istringstream lines(json.out);
  std::vector<std::string> files;
  for (std::string line; std::getline(lines, line);) {
    files.push_back(nlohmann::json::parse(line)["file"]);
  }
  EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "b.txt"}));
}

// Texts that end with a line break add up to the text of them put together:
// the same figures, and the same list, ties in order of first appearance.
TEST_F(CorpusOptionsTest, TotalIsTheListOfTheTextsPutTogether) {
  const std::vector<fs::path> corpus = glossomat::testing::SampleFiles();
  ASSERT_FALSE(corpus.empty());
  // The largest text first, so that the smaller ones after it are done before it.
  std::vector<fs::path> order = corpus;
  std::sort(order.begin(), order.end(), [](const fs::path& x, const fs::path& y) {
    return fs::file_size(x) > fs::file_size(y);
  });
  order.push_back(corpus.front());
  order.push_back(corpus.back());
  std::string joined, arguments;
  for (const fs::path& file : order) {
    const std::string bytes = glossomat::testing::Slurp(file);
    ASSERT_TRUE(bytes.ends_with("\n")) << file;
    joined += bytes;
    arguments += " '" + file.string() + "'";
  }
  File("joined.txt", joined);
  for (const char* options : {"", "--stem --no-stop-words"}) {
    SCOPED_TRACE(options);
    const CliRun total = Cli(std::string("--format json --total ") + options + arguments);
    const CliRun whole = Cli(std::string("--format json joined.txt ") + options);
    ASSERT_EQ(total.status, 0) << total.err;
    ASSERT_EQ(whole.status, 0) << whole.err;
    const auto totalObject = nlohmann::json::parse(total.out);
    const auto wholeObject = nlohmann::json::parse(whole.out);
    EXPECT_EQ(totalObject["files"].size(), order.size());
    EXPECT_EQ(totalObject["figures"], wholeObject["figures"]);
    EXPECT_EQ(totalObject["frequency"], wholeObject["frequency"]);
  }
}

TEST_F(CorpusOptionsTest, BadFilesAreReportedInOrderAndTheRestStillCount) {
  WriteFixtures();
  const CliRun good = Cli("--total --format tsv a.txt b.txt");
  const CliRun run = Cli("--total --format tsv missing-1.txt a.txt missing-2.txt b.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "glossomat-cli: missing-1.txt: No such file or directory\n"
            "glossomat-cli: missing-2.txt: No such file or directory\n");
  EXPECT_EQ(run.out, good.out);
  const auto json = nlohmann::json::parse(Cli("--total --format json a.txt nope b.txt").out);
  EXPECT_EQ(json["files"], (std::vector<std::string>{"a.txt", "b.txt"}));
  // With no input left there is no total to print: no block of zeros
  // beside the errors, a folder as a missing file.
  fs::create_directory(dir_ / "folder");
  for (const char* format : {"text", "json", "tsv"}) {
    for (const char* inputs : {"nope", "folder", "folder nope"}) {
      const CliRun none = Cli(std::string("--total --format ") + format + " " + inputs);
      EXPECT_EQ(none.status, 1) << format << " " << inputs;
      EXPECT_EQ(none.out, "") << format << " " << inputs;
      EXPECT_NE(none.err, "") << format << " " << inputs;
    }
  }
  // An empty file is a text: its total is one of zeros.
  File("empty.txt", "");
  const CliRun empty = Cli("--total empty.txt");
  EXPECT_EQ(empty.status, 0);
  EXPECT_TRUE(empty.out.starts_with("всего символов 0\n")) << empty.out;
}

// TSV of several inputs printed apart: one header, and each row names its
// file in a first column (as messages quote it), so that the rows of one
// file can be told from another's; a failed input adds no rows.
TEST_F(CorpusOptionsTest, TsvOfSeveralFilesNamesEachRowsFile) {
  WriteFixtures();
  File("a\tb.txt", "кот\n");
  struct Case {
    const char* arguments;
    std::string out;
  };
  const Case cases[] = {
      {"--format tsv --top 2 a.txt b.txt",
       "file\tword\tcount\na.txt\tкошки\t1\na.txt\tкошка\t1\nb.txt\tdog\t2\nb.txt\tкошку\t1\n"},
      {"--format tsv --top 1 --metrics nope a.txt",
       "file\tword\tcount\tdensity\na.txt\tкошки\t1\t20.0000\n"},
      {"--format tsv --top 1 a.txt 'a\tb.txt'",
       "file\tword\tcount\na.txt\tкошки\t1\n$'a\\tb.txt'\tкот\t1\n"},
      // One input, or a total: the rows as they were, without the column.
      {"--format tsv --top 1 a.txt", "word\tcount\nкошки\t1\n"},
      {"--format tsv --top 1 --total a.txt b.txt", "word\tcount\ndog\t3\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.arguments);
    EXPECT_EQ(run.out, c.out) << c.arguments;
  }
}

// A text that fails halfway, here at a byte that is not UTF-8 after
// megabytes of words, leaves nothing of itself in the total: counted into the
// corpus's own table (a long text, first or after others) or apart (a short
// one after a long one).
TEST_F(CorpusOptionsTest, ATextThatFailsHalfwayLeavesNothingInTheTotal) {
  WriteFixtures();
  static const char* const kLetters[] = {"а", "б", "в", "г", "д", "е", "ж", "з", "и", "й", "к",
                                         "л", "м", "н", "о", "п", "р", "с", "т", "у", "ф", "х",
                                         "ц", "ч", "ш", "щ", "ъ", "ы", "ь", "э", "ю", "я"};
  std::string words;  // 300 k distinct words and a word of a.txt's
  for (int i = 0; i < 300'000; ++i) {
    for (int letter = 0; letter < 4; ++letter) words += kLetters[(i >> (5 * letter)) % 32];
    words += i % 7 == 0 ? " кошка " : " ";
  }
  File("long.txt", words + "\n");
  File("long-bad.txt", words + "\xFF tail\n");
  File("short-bad.txt", "кот пёс \xFF\n");
  struct Case {
    const char* withFailure;
    const char* without;
  };
  for (const Case& c :
       {Case{"a.txt long-bad.txt b.txt", "a.txt b.txt"}, Case{"long-bad.txt a.txt", "a.txt"},
        Case{"long.txt short-bad.txt b.txt", "long.txt b.txt"},
        Case{"long.txt long-bad.txt long.txt", "long.txt long.txt"}}) {
    SCOPED_TRACE(c.withFailure);
    const CliRun run = Cli(std::string("--encoding utf-8 --total --format json ") + c.withFailure);
    const CliRun good = Cli(std::string("--encoding utf-8 --total --format json ") + c.without);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("-bad.txt: invalid UTF-8 at byte offset"), std::string::npos) << run.err;
    ASSERT_EQ(good.status, 0) << good.err;
    const auto object = nlohmann::json::parse(run.out);
    const auto expected = nlohmann::json::parse(good.out);
    EXPECT_EQ(object["files"], expected["files"]);
    EXPECT_EQ(object["figures"], expected["figures"]);
    EXPECT_EQ(object["frequency"], expected["frequency"]);
  }
}

TEST_F(CorpusOptionsTest, UnusableOptionsAreUsageErrors) {
  WriteFixtures();
  File("bad.txt", "кот\n\xC3\x28\n");
  fs::create_directory(dir_ / "folder");
  struct Case {
    const char* arguments;
    const char* message;  // the first line of standard error
  };
  const Case cases[] = {
      {"--stop-words missing.txt a.txt",
       "glossomat-cli: --stop-words: missing.txt: No such file or directory"},
      {"--stop-words folder a.txt", "glossomat-cli: --stop-words: folder: Is a directory"},
      {"--stop-words bad.txt a.txt",
       "glossomat-cli: --stop-words: bad.txt: invalid UTF-8 at byte offset 7"},
      {"--stop-words stop.txt --no-stop-words a.txt", "glossomat-cli: --stop-words excludes"},
      {"--top -1 a.txt", "glossomat-cli: --top: Value -1 is not a count"},
      {"--top many a.txt", "glossomat-cli: --top: Value many is not a count"},
      {"--stop-words", "glossomat-cli: --stop-words: 1 required"},
      {"--stem --lemmas a.txt", "glossomat-cli: --stem excludes --lemmas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = Cli(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_NE(run.err.find("Usage: glossomat-cli"), std::string::npos);
  }
}

TEST_F(CorpusOptionsTest, HelpManPageAndReadmeDescribeEveryOption) {
  const std::string help = Cli("--help").out;
  const std::string manPage = glossomat::testing::Slurp(GLOSSOMAT_MAN_PAGE);
  const std::string readme = glossomat::testing::Slurp(GLOSSOMAT_README);
  for (const std::string option : {"total", "stop-words", "no-stop-words", "stem", "lemmas", "top",
                                   "metrics", "partial", "merge"}) {
    SCOPED_TRACE(option);
    EXPECT_NE(help.find("\n      --" + option), std::string::npos);
    std::string roffOption;  // in roff, a hyphen is written \-
    for (const char c : "--" + option)
      roffOption += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manPage.find("\n\\fB" + roffOption + "\\fR"), std::string::npos);
    EXPECT_NE(readme.find("`--" + option), std::string::npos);
  }
}

}  // namespace
