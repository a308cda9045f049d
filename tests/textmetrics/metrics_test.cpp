#include "glossomat/textmetrics/metrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace glossomat::textmetrics {
namespace {

struct MetricsCase {
  const char* what;
  MetricInputs inputs;
  std::vector<std::int64_t> counts;
  TextMetrics expected;
};

void ExpectNear(const TextMetrics& actual, const TextMetrics& expected, const char* what) {
  constexpr double kTolerance = 1e-9;
  EXPECT_EQ(actual.language, expected.language) << what;
  EXPECT_EQ(actual.sentences, expected.sentences) << what;
  EXPECT_EQ(actual.syllables, expected.syllables) << what;
  EXPECT_NEAR(actual.wordsPerSentence, expected.wordsPerSentence, kTolerance) << what;
  EXPECT_NEAR(actual.syllablesPerWord, expected.syllablesPerWord, kTolerance) << what;
  EXPECT_NEAR(actual.lettersPerWord, expected.lettersPerWord, kTolerance) << what;
  EXPECT_NEAR(actual.readingEase, expected.readingEase, kTolerance) << what;
  EXPECT_NEAR(actual.gradeLevel, expected.gradeLevel, kTolerance) << what;
  EXPECT_NEAR(actual.readingMinutes, expected.readingMinutes, kTolerance) << what;
  EXPECT_NEAR(actual.water, expected.water, kTolerance) << what;
  EXPECT_NEAR(actual.classicNausea, expected.classicNausea, kTolerance) << what;
  EXPECT_NEAR(actual.academicNausea, expected.academicNausea, kTolerance) << what;
  EXPECT_NEAR(actual.spam, expected.spam, kTolerance) << what;
}

TEST(Metrics, FiguresWorkedByHand) {
  // Inputs: letters, Russian, Latin, words, stop words, distinct words, then
  // the scan {sentences ru, sentences en, syllables, words}.
  const MetricsCase cases[] = {
      // «Мама мыла раму.»: 3 words of 2 syllables, 12 letters, one sentence.
      {"мама мыла раму",
       {12, 12, 0, 3, 0, 3, {1, 1, 6, 3}, {}},
       {1, 1, 1},
       {Language::kRussian, 1, 6, 3.0, 2.0, 4.0, 206.835 - 1.3 * 3 - 60.1 * 2,
        0.5 * 3 + 8.4 * 2 - 15.59, 3.0 / 180, 0.0, 1.0, 100.0, 0.0}},
      // «Mr. Smith went home. He slept.»: 6 words, 22 letters, 6 syllables,
      // two English sentences (three by the Russian list).
      {"mr smith",
       {22, 0, 22, 6, 0, 6, {3, 2, 6, 6}, {}},
       {1, 1, 1, 1, 1, 1},
       {Language::kEnglish, 2, 6, 3.0, 1.0, 22.0 / 6, 206.835 - 1.015 * 3 - 84.6 * 1,
        0.39 * 3 + 11.8 * 1 - 15.59, 6.0 / 238, 0.0, 1.0, 100.0, 0.0}},
      // «И в лесу, и в поле»: 4 of the 6 words are stop words.
      {"и в лесу",
       {12, 12, 0, 6, 4, 2, {1, 1, 8, 6}, {}},
       {1, 1},
       {Language::kRussian, 1, 8, 6.0, 8.0 / 6, 2.0, 206.835 - 1.3 * 6 - 60.1 * 8 / 6,
        0.5 * 6 + 8.4 * 8 / 6 - 15.59, 6.0 / 180, 100.0 * 4 / 6, 1.0, 100.0 * 2 / 6, 0.0}},
      // «кот кот кот дом»: two distinct words of four.
      {"кот кот кот дом",
       {12, 12, 0, 4, 0, 2, {1, 1, 4, 4}, {}},
       {3, 1},
       {Language::kRussian, 1, 4, 4.0, 1.0, 3.0, 206.835 - 1.3 * 4 - 60.1, 0.5 * 4 + 8.4 - 15.59,
        4.0 / 180, 0.0, std::sqrt(3.0), 100.0, 50.0}},
      // Twelve words counted 1 .. 12: the ten largest are 3 .. 12.
      {"ten largest",
       {390, 390, 0, 78, 0, 12, {6, 6, 78, 78}, {}},
       {1, 12, 2, 11, 3, 10, 4, 9, 5, 8, 6, 7},
       {Language::kRussian, 6, 78, 13.0, 1.0, 5.0, 206.835 - 1.3 * 13 - 60.1,
        0.5 * 13 + 8.4 - 15.59, 78.0 / 180, 0.0, std::sqrt(12.0), 100.0 * 75 / 78,
        100.0 * (1 - 12.0 / 78)}},
      // Only stop words: nothing counted, no spam.
      {"only stop words",
       {2, 2, 0, 2, 2, 0, {1, 1, 2, 2}, {}},
       {},
       {Language::kRussian, 1, 2, 2.0, 1.0, 1.0, 206.835 - 1.3 * 2 - 60.1, 0.5 * 2 + 8.4 - 15.59,
        2.0 / 180, 100.0, 0.0, 0.0, 0.0}},
      // Digits only: letters nor words, every metric 0 and no language.
      {"only digits", {0, 0, 0, 0, 0, 0, {0, 0, 0, 0}, {}}, {}, {}},
  };
  for (const MetricsCase& c : cases) {
    MetricInputs inputs = c.inputs;
    inputs.listCounts = c.counts;
    ExpectNear(ComputeMetrics(inputs), c.expected, c.what);
  }
}

TEST(Metrics, TheSentencesOfTheTextsLanguage) {
  MetricInputs inputs{10, 2, 8, 2, 0, 2, {5, 1, 2, 2}, {}};
  EXPECT_EQ(ComputeMetrics(inputs).sentences, 1);
  inputs.russianLetters = 8;
  inputs.latinLetters = 2;
  EXPECT_EQ(ComputeMetrics(inputs).sentences, 5);
}

TEST(Metrics, Density) {
  EXPECT_DOUBLE_EQ(Density(3, 4), 75.0);
  EXPECT_DOUBLE_EQ(Density(1, 3), 100.0 / 3);
  EXPECT_DOUBLE_EQ(Density(0, 0), 0.0);
}

}  // namespace
}  // namespace glossomat::textmetrics
