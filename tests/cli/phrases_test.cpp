// glossomat-cli --phrases and --repeats on the real program: each format,
// a corpus total, the options they combine with, and the values refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli_run.h"

namespace {

using glossomat::testing::CliRun;
using glossomat::testing::CliTest;
using Json = nlohmann::json;

// Runs the command line program on short Russian texts and compares what it prints with results
// that can be counted by hand. A test passes its text as the second argument of Cli, or first
// writes files with File and then names them in the arguments. JsonOf adds the JSON format,
// expects success and parses the output, while the text and TSV checks compare printed strings, so
// headers and row order count too.
class PhrasesTest : public CliTest {
 protected:
  // A bad status is recorded without ending the helper, since gtest's ASSERT macros need a
  // function returning void. Output that is no JSON then makes parse throw, which fails the test.
  Json JsonOf(const std::string& arguments, const std::string& input = "") const {
    const CliRun run = Cli("--format json " + arguments, input);
    EXPECT_EQ(run.status, 0) << run.err;
    return Json::parse(run.out);
  }
};

TEST_F(PhrasesTest, ListIsOfPhrasesWhileTheFiguresStayTheWords) {
  const CliRun run = Cli("--phrases 2", "Пластиковые окна, пластиковые окна и двери.");
  ASSERT_EQ(run.status, 0) << run.err;
  // Six words, three of them distinct beside the stop word «и».
  EXPECT_NE(run.out.find("\nвсего слов с предлогами 6\nвсего разных слов 3\n"), std::string::npos)
      << run.out;
  // The blank line right before the row shows that it is the only one: pairs across the comma or
  // with «и» at an edge are not listed.
  EXPECT_TRUE(run.out.ends_with("\n\nпластиковые окна - 2\n")) << run.out;
}

TEST_F(PhrasesTest, TsvHasPhraseRowsAndWithMetricsTheirDensity) {
  // Eight words; «окна в москве» twice covers 6 of them: 75 %.
  const std::string text = "Окна в Москве. Окна в Москве, купить окна!";
  EXPECT_EQ(Cli("--phrases 3 --format tsv", text).out, "phrase\tcount\nокна в москве\t2\n");
  EXPECT_EQ(Cli("--phrases 3 --format tsv --metrics", text).out,
            "phrase\tcount\tdensity\nокна в москве\t2\t75.0000\n");
  // A stop word may stand inside a phrase but not at its edge, so «окна в» and «в москве» are
  // missing here. The one pair left covers 2 of 8 words, 25 %.
  EXPECT_EQ(Cli("--phrases 2 --format tsv --metrics", text).out,
            "phrase\tcount\tdensity\nкупить окна\t1\t25.0000\n");
}

TEST_F(PhrasesTest, JsonNamesThePhrasesAndTopCutsThem) {
  const Json object = JsonOf("--phrases 2 --top 1", "синий дом, красный дом, красный дом");
  EXPECT_FALSE(object.contains("frequency"));
  EXPECT_EQ(object.at("phrases"), Json::parse(R"([["красный дом", 2]])"));
  // The cut leaves the figures alone: «синий», «дом» and «красный» are counted, though the list no
  // longer shows «синий».
  EXPECT_EQ(object.at("figures").at("DistinctWords"), 3);
}

TEST_F(PhrasesTest, WithLemmasThePhrasesOfAWordsFormsAreOne) {
  const std::string text = "Пластиковые окна. Пластиковое окно. Пластиковыми окнами";
  EXPECT_EQ(Cli("--phrases 2 --lemmas --format tsv", text).out,
            "phrase\tcount\nпластиковый окно\t3\n");
  // Equal counts keep the order of the text; by the alphabet «пластиковое окно» would come first.
  EXPECT_EQ(Cli("--phrases 2 --format tsv", text).out,
            "phrase\tcount\nпластиковые окна\t1\nпластиковое окно\t1\nпластиковыми окнами\t1\n");
}

TEST_F(PhrasesTest, WithLemmasTheFormsOfAWordRepeatEachOther) {
  // «окно» and «окна» two words apart; «дом» past the empty line is alone.
  const std::string text = "Окно и окна.\n\nДом";
  EXPECT_EQ(Cli("--repeats --lemmas --format tsv", text).out, "word\toffsets\nокно\t0,7\n");
  EXPECT_EQ(Cli("--repeats --format tsv", text).out, "word\toffsets\n");
  // Each occurrence is a start and a length, while the distance counts words: «и» is one step,
  // «окна» the second.
  const Json object = JsonOf("--repeats 3 --lemmas", "Окно и окна");
  EXPECT_EQ(object.at("repeats"), Json::parse(R"([{"word": "окно",
      "occurrences": [[0, 4], [7, 4]], "distance": 2}])"));
  File("a.txt", "Окна, окно");
  File("b.txt", "окно");
  // The row bears the lemma although «Окна» comes first, and the single «окно» of b.txt makes no
  // row.
  EXPECT_EQ(Cli("--repeats --lemmas --format tsv a.txt b.txt").out,
            "file\tword\toffsets\na.txt\tокно\t0,6\n");
}

TEST_F(PhrasesTest, TotalCountsEachFileAndNoPhraseSpansTwo) {
  File("a.txt", "красный дом синий");
  File("b.txt", "дом красный дом");
  const Json total = JsonOf("--phrases 2 --total a.txt b.txt");
  // «красный дом» is 1 + 1; running the files together would add «синий дом» at the seam.
  EXPECT_EQ(total.at("phrases"),
            Json::parse(R"([["красный дом", 2], ["дом синий", 1], ["дом красный", 1]])"));
}

TEST_F(PhrasesTest, TextWithoutPhrasesOrRepeatsGivesEmptyLists) {
  for (const std::string text : {"", "12, 34", "окно"}) {
    const Json object = JsonOf("--phrases 2 --repeats", text);
    EXPECT_EQ(object.at("phrases"), Json::array()) << text;
    EXPECT_EQ(object.at("repeats"), Json::array()) << text;
  }
  EXPECT_EQ(Cli("--repeats --format tsv", "окно").out, "word\toffsets\n");
}

TEST_F(PhrasesTest, RepeatsInJsonAreOffsetsOfTheTextInCrLfForm) {
  // The LF comes in as CR LF: the second «дом» starts at unit 11, not 10.
  const Json object = JsonOf("--repeats", "дом стоит\nдом\n\nдом");
  // «стоит» fills units 4 to 8, CR and LF are 9 and 10. The last «дом» is left out because an
  // empty line parts it from the others.
  EXPECT_EQ(object.at("repeats"), Json::parse(R"([{"word": "дом",
      "occurrences": [[0, 3], [11, 3]], "distance": 2}])"));
}

TEST_F(PhrasesTest, RepeatsInTextFollowTheFiguresAndInTsvTakeTheListsPlace) {
  const std::string text = "Кот а кот б в г кот. Дом дом";
  const CliRun run = Cli("--repeats 3", text);
  ASSERT_EQ(run.status, 0) << run.err;
  // «кот» is words 1, 3 and 7, steps of 2 and 4, so a limit of 3 drops the one at offset 16. Two
  // of «кот» and two of «дом» make the 4 words.
  EXPECT_NE(run.out.find("\nповторов 2\nслов в повторах 4\n\nкот: 0, 6\nдом: 21, 25\n\nкот - 3\n"),
            std::string::npos)
      << run.out;
  // With no value given the limit is wide enough for the step of 4, so 16 is back.
  EXPECT_EQ(Cli("--repeats --format tsv", text).out, "word\toffsets\nкот\t0,6,16\nдом\t21,25\n");
}

TEST_F(PhrasesTest, RepeatsInTsvOfSeveralFilesNameEachRowsFileUnderOneHeader) {
  File("a.txt", "кот кот");
  File("b.txt", "дом");
  File("c.txt", "дом и дом");
  EXPECT_EQ(Cli("--repeats --format tsv a.txt b.txt c.txt").out,
            "file\tword\toffsets\na.txt\tкот\t0,4\nc.txt\tдом\t0,6\n");
}

TEST_F(PhrasesTest, RepeatsValueMayBeLeftOutBeforeAFile) {
  File("text.txt", "дом а б в г д е ж з и дом");  // ten words apart
  // The file name is not taken for the value, and the default limit reaches ten words.
  EXPECT_EQ(JsonOf("--repeats text.txt").at("repeats").size(), 1U);
  // One short of the distance; the limit itself is included, as the next run shows.
  EXPECT_EQ(JsonOf("--repeats 9 text.txt").at("repeats").size(), 0U);
  EXPECT_EQ(JsonOf("--repeats=10 text.txt").at("repeats").size(), 1U);
}

// The message is a fragment looked for anywhere in the error output.
struct Refused {
  const char* arguments;
  const char* message;
};

TEST_F(PhrasesTest, BadValuesAreUsageErrorsNamingTheRange) {
  const Refused cases[] = {
      {"--phrases 4", "--phrases: Value 4 is out of range 2 to 3"},
      {"--phrases 1", "--phrases: Value 1 is out of range 2 to 3"},
      {"--phrases x", "--phrases: Value x is out of range 2 to 3"},
      {"--repeats 0", "--repeats: Value 0 is out of range 2 to 50"},
      {"--repeats 51", "--repeats: Value 51 is out of range 2 to 50"},
      {"--repeats 1e9", "--repeats: Value 1e9 is out of range 2 to 50"},
      {"--repeats -3", "--repeats: Value -3 is out of range 2 to 50"},
      {"--repeats --total", "--total excludes --repeats"},
      {"--stem --phrases 2", "--stem excludes --phrases"},
      {"--phrases 2 --repeats --format tsv", "--phrases or --repeats, not both"},
      {"--partial --phrases 2", "partial tables hold no phrases or repetitions"},
      {"--merge --repeats", "partial tables hold no phrases or repetitions"},
  };
  for (const Refused& c : cases) {
    const CliRun run = Cli(c.arguments, "дом дом");
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    // The input holds both a pair and a repetition, so empty output means the run was refused, not
    // that nothing was found.
    EXPECT_EQ(run.out, "") << c.arguments;
  }
}

}  // namespace
