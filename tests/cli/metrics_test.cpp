// glossomat-cli --metrics on the real program: the metrics in each format,
// for one text, a corpus total and grouped word forms.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_run.h"

namespace {

using glossomat::testing::CliRun;
using glossomat::testing::CliTest;
using Json = nlohmann::json;

class MetricsTest : public CliTest {
 protected:
  Json MetricsOf(const std::string& arguments, const std::string& input = "") const {
    const CliRun run = Cli("--metrics --format json " + arguments, input);
    EXPECT_EQ(run.status, 0) << run.err;
    const Json object = Json::parse(run.out);
    EXPECT_TRUE(object.contains("metrics")) << run.out;
    return object.value("metrics", Json::object());
  }
};

TEST_F(MetricsTest, JsonHoldsEveryMetricWithItsType) {
  // Three words of two syllables and twelve letters in one sentence.
  const Json metrics = MetricsOf("", "Мама мыла раму.\n");
  const char* const integers[] = {
      "Sentences", "Syllables", "EditorChars", "EditorCharsWithoutSpaces", "Paragraphs", "Hapax"};
  const char* const numbers[] = {"WordsPerSentence",
                                 "SyllablesPerWord",
                                 "LettersPerWord",
                                 "ReadingEase",
                                 "GradeLevel",
                                 "ReadingMinutes",
                                 "Water",
                                 "ClassicNausea",
                                 "AcademicNausea",
                                 "Spam",
                                 "AuthorSheets",
                                 "HapaxPercent"};
  EXPECT_EQ(metrics.size(), 1 + std::size(integers) + std::size(numbers));
  EXPECT_EQ(metrics.at("Language"), "ru");
  for (const char* key : integers) EXPECT_TRUE(metrics.at(key).is_number_integer()) << key;
  for (const char* key : numbers) EXPECT_TRUE(metrics.at(key).is_number()) << key;
  EXPECT_EQ(metrics.at("Sentences"), 1);
  EXPECT_EQ(metrics.at("Syllables"), 6);
  EXPECT_DOUBLE_EQ(metrics.at("WordsPerSentence"), 3.0);
  EXPECT_DOUBLE_EQ(metrics.at("SyllablesPerWord"), 2.0);
  EXPECT_DOUBLE_EQ(metrics.at("LettersPerWord"), 4.0);
  EXPECT_NEAR(metrics.at("ReadingEase"), 82.735, 1e-9);
  EXPECT_NEAR(metrics.at("GradeLevel"), 2.71, 1e-9);
  EXPECT_NEAR(metrics.at("ReadingMinutes"), 3.0 / 180, 1e-12);
  EXPECT_DOUBLE_EQ(metrics.at("Water"), 0.0);
  EXPECT_DOUBLE_EQ(metrics.at("ClassicNausea"), 1.0);
  EXPECT_DOUBLE_EQ(metrics.at("AcademicNausea"), 100.0);
  EXPECT_DOUBLE_EQ(metrics.at("Spam"), 0.0);
  EXPECT_EQ(metrics.at("EditorChars"), 15);
  EXPECT_EQ(metrics.at("EditorCharsWithoutSpaces"), 13);
  EXPECT_EQ(metrics.at("Hapax"), 3);
  EXPECT_DOUBLE_EQ(metrics.at("HapaxPercent"), 100.0);
}

TEST_F(MetricsTest, TextLinesFollowTheFiguresAndTsvGainsTheDensity) {
  const std::string input = "Кот кот кот и дом.\n";
  const CliRun text = Cli("--metrics", input);
  ASSERT_EQ(text.status, 0) << text.err;
  // 5 words (one a stop word) of one syllable each and 13 letters in one
  // sentence.
  const std::string expectedMetrics =
      "всего предлогов и местоимений 1\n"
      "язык ru\n"
      "предложений 1\n"
      "слогов 5\n"
      "слов в предложении 5.0\n"
      "слогов в слове 1.0\n"
      "букв в слове 2.6\n"
      "лёгкость чтения 140.2\n"  // 206.835 - 6.5 - 60.1
      "школьный класс -4.7\n"    // 2.5 + 8.4 - 15.59
      "время чтения, мин 0.0\n"
      "водность, % 20.0\n"
      "классическая тошнота 1.7\n"       // the square root of 3
      "академическая тошнота, % 80.0\n"  // (3 + 1) of 5
      "заспамленность, % 50.0\n"         // 1 - 2 distinct of 4 counted
      "знаков с пробелами 18\n"
      "знаков без пробелов 14\n"
      "абзацев 1\n"
      "авторских листов 0.0\n"
      "слов, встреченных один раз 1\n"  // дом
      "слов, встреченных один раз, % 50.0\n"
      "\n"
      "кот - 3\n"
      "дом - 1\n";
  EXPECT_NE(text.out.find(expectedMetrics), std::string::npos) << text.out;

  const CliRun tsv = Cli("--metrics --format tsv", input);
  EXPECT_EQ(tsv.out, "word\tcount\tdensity\nкот\t3\t60.0000\nдом\t1\t20.0000\n");
  // Without the option nothing changes.
  EXPECT_EQ(Cli("--format tsv", input).out, "word\tcount\nкот\t3\nдом\t1\n");
  EXPECT_EQ(Json::parse(Cli("--format json", input).out).contains("metrics"), false);
  EXPECT_EQ(Cli("", input).out.find("язык"), std::string::npos);
}

TEST_F(MetricsTest, TotalSumsEachLanguagesSentencesAndJudgesTheCorpusLanguage) {
  // "руб." ends no sentence in Russian but does in English; the corpus is
  // English, so the Russian text's sentences are counted the English way.
  File("ru.txt", "Цена 5 руб. Дальше.\n");
  File("en.txt", "Mr. Smith went home. He slept. It rained all day long.\n");
  const Json ru = MetricsOf("ru.txt");
  const Json en = MetricsOf("en.txt");
  EXPECT_EQ(ru.at("Language"), "ru");
  EXPECT_EQ(ru.at("Sentences"), 1);
  EXPECT_EQ(en.at("Language"), "en");
  EXPECT_EQ(en.at("Sentences"), 3);
  const Json total = MetricsOf("--total ru.txt en.txt");
  EXPECT_EQ(total.at("Language"), "en");
  EXPECT_EQ(total.at("Sentences"), 2 + 3);
  EXPECT_EQ(total.at("Syllables"), ru.at("Syllables").get<int>() + en.at("Syllables").get<int>());
  // 3 + 11 words in 5 sentences.
  EXPECT_DOUBLE_EQ(total.at("WordsPerSentence"), 14.0 / 5);
  // Nothing readable gives no total, and no metrics of zeros either.
  const CliRun nothing = Cli("--metrics --format json --total missing.txt");
  EXPECT_EQ(nothing.status, 1);
  EXPECT_EQ(nothing.out, "");
}

TEST_F(MetricsTest, StemmedListIsTheOneTheNauseaReads) {
  const std::string input = "кошка кошки кошку собака\n";
  EXPECT_DOUBLE_EQ(MetricsOf("", input).at("ClassicNausea"), 1.0);
  const Json grouped = MetricsOf("--stem", input);
  EXPECT_DOUBLE_EQ(grouped.at("ClassicNausea"), std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(grouped.at("Spam"), 50.0);  // 2 groups of 4 words
  // --top cuts the printed list, not what the figures are made of.
  EXPECT_DOUBLE_EQ(MetricsOf("--stem --top 1", input).at("AcademicNausea"), 100.0);
}

TEST_F(MetricsTest, TextWithoutWordsHasEveryMetricZero) {
  const Json metrics = MetricsOf("", "123 456. 789!\n");
  EXPECT_EQ(metrics.at("Language"), "");
  // A word processor still counts its characters and its one paragraph.
  const std::map<std::string, double> counted = {{"EditorChars", 13},
                                                 {"EditorCharsWithoutSpaces", 11},
                                                 {"Paragraphs", 1},
                                                 {"AuthorSheets", 13.0 / 40'000}};
  for (const auto& [key, value] : metrics.items()) {
    if (key != "Language") {
      EXPECT_EQ(value.get<double>(), counted.contains(key) ? counted.at(key) : 0.0) << key;
    }
  }
}

// A word processor's counts beside the analysis's own: characters with
// spaces leave out only CR and LF, without spaces every White_Space unit
// (the no-break space, U+2009, U+3000 among them), a paragraph is a run of
// lines that are not blank (a line of spaces and tabs is blank), and the
// words listed once are the hapax.
TEST_F(MetricsTest, WordProcessorsCountsAndHapax) {
  struct Case {
    const char* name;
    std::string input;
    std::int64_t chars, withoutSpaces, paragraphs, hapax;
    double hapaxPercent;
  };
  const Case cases[] = {
      {"one line", "кот ел\n", 6, 5, 1, 2, 100},
      {"CR LF and blank lines", "кот\r\n\r\n \t\r\nкот ел\r\nпёс\r\n", 14, 11, 2, 2, 200.0 / 3},
      {"CR alone, no final break", "a\rb\r\rc", 3, 3, 2, 3, 100},
      {"every kind of space", "a\u00A0b\u2009c\u3000d\u202Fe\u205Ff\u1680g\u0085h\x0B\x0Ci", 18, 9,
       1, 9, 100},
      {"blank only", " \n\t\n", 2, 0, 0, 0, 0},
      {"surrogate pair", "𝔸 a\n", 4, 3, 1, 1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json metrics = MetricsOf("--no-stop-words", c.input);
    EXPECT_EQ(metrics.at("EditorChars"), c.chars);
    EXPECT_EQ(metrics.at("EditorCharsWithoutSpaces"), c.withoutSpaces);
    EXPECT_EQ(metrics.at("Paragraphs"), c.paragraphs);
    EXPECT_DOUBLE_EQ(metrics.at("AuthorSheets").get<double>(),
                     static_cast<double>(c.chars) / 40'000);
    EXPECT_EQ(metrics.at("Hapax"), c.hapax);
    EXPECT_NEAR(metrics.at("HapaxPercent").get<double>(), c.hapaxPercent, 1e-9);
  }
  // The text lines name them; a total sums them.
  const CliRun text = Cli("--metrics --no-stop-words", "кот кот пёс\n\nел\n");
  for (const char* line :
       {"\nзнаков с пробелами 13\n", "\nзнаков без пробелов 11\n", "\nабзацев 2\n",
        "\nавторских листов 0.0\n", "\nслов, встреченных один раз 2\n",
        "\nслов, встреченных один раз, % 66.7\n"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line << text.out;
  File("p.txt", "кот\n\nпёс\n");
  File("q.txt", "ёж\n");
  const Json total = MetricsOf("--total p.txt q.txt");
  EXPECT_EQ(total.at("Paragraphs"), 3);
  EXPECT_EQ(total.at("EditorChars"), 8);
}

}  // namespace
