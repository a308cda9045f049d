// glossomat-cli --kwic and --collocates on the real program: lines and
// collocates in each format, several files, and the usage errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli_run.h"

namespace {

using glossomat::testing::CliRun;
using glossomat::testing::CliTest;
using Json = nlohmann::json;

// Two lines with LF breaks: offsets count each break as CR LF, as the
// window's text holds it.
constexpr const char* kWindows = "Окно, ёж! Ель окно.\nZoo окно ежа";
// 27 words in 7 sentences; «кот» four times.
constexpr const char* kCats =
    "Кот спит. Чёрный кот спит на окне. Кот и пёс спят. Пёс спит, кот ест. "
    "Мама кормит кота. Дождь идёт весь день и вечер. Солнце светит ярко.";

struct Output {
  const char* arguments;
  const char* out;
};

const Output kOutputs[] = {
    {"--kwic окно --format tsv --context 6",
     "\tОкно\t, ёж! \t0\n"
     "! Ель \tокно\t.↵Zoo \t14\n"
     ".↵Zoo \tокно\t ежа\t25\n"},
    {"--kwic 'ОКН?' --format tsv --context 4 --sort 1R",
     // 1R: ёж, ежа, then Zoo (Latin after Cyrillic).
     "\tОкно\t, ёж\t0\n"
     "Zoo \tокно\t ежа\t25\n"
     "Ель \tокно\t.↵Zo\t14\n"},
    {"--kwic окно --context 4",
     "      Окно  , ёж\n"
     "Ель   окно  .↵Zo\n"
     "Zoo   окно   ежа\n"},
    {"--kwic дверь", ""},
    // 3L: past the edge, ель, окно.
    {"--kwic 'окн*' --format json --context 3 --sort 3L",
     R"({"left":"","key":"Окно","right":", ё","offset":0})"
     "\n"
     R"({"left":"oo ","key":"окно","right":" еж","offset":25})"
     "\n"
     R"({"left":"ль ","key":"окно","right":".↵Z","offset":14})"
     "\n"},
};

TEST_F(CliTest, KwicListsEachOccurrenceInEveryFormat) {
  File("windows.txt", kWindows);
  for (const Output& row : kOutputs) {
    const CliRun run = Cli(std::string(row.arguments) + " windows.txt");
    EXPECT_EQ(run.status, 0) << row.arguments << "\n" << run.err;
    EXPECT_EQ(run.out, row.out) << row.arguments;
    EXPECT_EQ(run.err, "") << row.arguments;
  }
}

TEST_F(CliTest, KwicNamesTheFileOfEachLineWhenThereAreSeveral) {
  File("a.txt", "один кот");
  File("b.txt", "кот два");
  EXPECT_EQ(Cli("--kwic кот --format tsv --context 3 a.txt b.txt").out,
            "a.txt\tин \tкот\t\t5\nb.txt\t\tкот\t дв\t0\n");
  EXPECT_EQ(Cli("--kwic кот --context 3 a.txt b.txt").out,
            "a.txt: ин   кот  \nb.txt:      кот   дв\n");
  const Json line = Json::parse(Cli("--kwic кот --format json a.txt").out);
  EXPECT_FALSE(line.contains("file"));  // one file: no name
  const CliRun missing = Cli("--kwic кот --format tsv --context 3 a.txt gone.txt b.txt");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "a.txt\tин \tкот\t\t5\nb.txt\t\tкот\t дв\t0\n");
  EXPECT_NE(missing.err.find("gone.txt: No such file"), std::string::npos) << missing.err;
}

// With --lemmas a pattern names lemmas: the forms of окно, not кино.
TEST_F(CliTest, KwicAndCollocatesByLemmaTakeEveryFormOfIt) {
  File("forms.txt", "Окно открыли. Окна закрыли, окном любуются. Кино окна.");
  EXPECT_EQ(Cli("--kwic окно --lemmas --format tsv --context 3 forms.txt").out,
            "\tОкно\t от\t0\n"
            "и. \tОкна\t за\t14\n"
            "и, \tокном\t лю\t28\n"
            "но \tокна\t.\t49\n");
  EXPECT_EQ(Cli("--kwic окно --format tsv --context 3 forms.txt").out, "\tОкно\t от\t0\n");
  // закрыли stands by Окна and by окном: twice beside the node, once in the text.
  const std::string collocates = Cli("--collocates окно --lemmas --format tsv forms.txt").out;
  EXPECT_EQ(collocates.substr(0, collocates.find('\n')), "закрыли\t2\t1\t-1.3219\t-2.1213");
}

// The figures of the library's hand-worked table, now with the sentences of
// the real sentence rules.
TEST_F(CliTest, CollocatesGiveCountsAndScoresByTScore) {
  File("cats.txt", kCats);
  EXPECT_EQ(
      Cli("--collocates кот --span 1,1 --min-count 1 --format tsv --no-stop-words cats.txt").out,
      "спит\t3\t3\t1.7549\t1.2189\n"
      "ест\t1\t1\t1.7549\t0.7037\n"
      "чёрный\t1\t1\t1.7549\t0.7037\n"
      "и\t1\t2\t0.7549\t0.4074\n");
  // The built-in stop words (и) are left out unless --no-stop-words.
  EXPECT_EQ(Cli("--collocates КОТ --span 1,1 --min-count 1 --format tsv cats.txt").out,
            "спит\t3\t3\t1.7549\t1.2189\n"
            "ест\t1\t1\t1.7549\t0.7037\n"
            "чёрный\t1\t1\t1.7549\t0.7037\n");
  // The default span 5,5 and minimum 2.
  EXPECT_EQ(Cli("--collocates кот cats.txt").out,
            "collocate        O        f        MI   t-score\n"
            "пёс              2        2   -0.5670   -0.6809\n"
            "спит             3        3   -0.5670   -0.8340\n");
  const std::string json = Cli("--collocates кот --format json cats.txt").out;
  const Json first = Json::parse(json.substr(0, json.find('\n')));
  EXPECT_EQ(first, Json::parse(R"({"collocate":"пёс","O":2,"f":2,"MI":-0.567,"t-score":-0.6809})"));
  EXPECT_EQ(Cli("--collocates дверь cats.txt").out, "");
}

struct Misuse {
  const char* arguments;
  const char* message;  // part of the message on standard error
};

const Misuse kMisuses[] = {
    {"--kwic кот --context 0", "Value 0 is out of range 1 to 1000"},
    {"--kwic кот --context 1001", "Value 1001 is out of range 1 to 1000"},
    {"--kwic кот --context 4x", "Value 4x is out of range 1 to 1000"},
    {"--kwic кот --sort 4L", "is not one of 1L, 2L, 3L, 1R, 2R, 3R, text"},
    {"--kwic ''", "an empty pattern matches no word"},
    {"--collocates кот --span 0,5", "is not a span L,R with L and R each 1 to 10"},
    {"--collocates кот --span 5,11", "is not a span L,R with L and R each 1 to 10"},
    {"--collocates кот --span 5", "is not a span L,R with L and R each 1 to 10"},
    {"--collocates кот --min-count 0", "Value 0 is out of range 1 to 2147483647"},
    {"--kwic кот --collocates кот", "excludes"},
    {"--span 3,3", "requires --collocates"},
    {"--sort 1L", "requires --kwic"},
    {"--kwic кот --total", "--metrics, --phrases, --repeats, --partial or --merge"},
    {"--kwic кот --phrases 2", "take no --total, --stem, --top"},
    {"--collocates кот --partial", "--metrics, --phrases, --repeats, --partial or --merge"},
};

TEST_F(CliTest, ConcordanceMisusesAreUsageErrorsNamingTheRange) {
  File("cats.txt", kCats);
  for (const Misuse& row : kMisuses) {
    const CliRun run = Cli(std::string(row.arguments) + " cats.txt");
    EXPECT_EQ(run.status, 2) << row.arguments;
    EXPECT_EQ(run.out, "") << row.arguments;
    EXPECT_NE(run.err.find(row.message), std::string::npos) << row.arguments << "\n" << run.err;
  }
}

}  // namespace
