/*
 * Checks the repeated-word groups that FindRepeats and RepeatFinder give against results worked
 * out by hand. One table of texts drives two parameterised tests, the first passing the text whole
 * and the second a code unit at a time, so both ways must give equal groups. Separate tests cover
 * the limits of the span and grouping by keys the caller supplies. Offsets and lengths count
 * UTF-16 code units, while spans and distances count words.
 */
#include "glossomat/phrases/repeat_finder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace glossomat::phrases {

// A group in a failure message as it reads: key, spans, distance.
void PrintTo(const RepeatGroup& group, std::ostream* out) {
  *out << testing::PrintToString(group.word) << " at";
  for (const PhraseSpan& span : group.occurrences) *out << " " << span.offset << "+" << span.length;
  *out << ", distance " << group.distance;
}

namespace {

struct RepeatCase {
  const char* name;
  std::u16string text;
  // The largest distance in words at which two occurrences still join: 3 accepts «дом а б дом»
  // (distance 3) and rejects «дом а б в дом» (distance 4).
  int span;
  std::vector<RepeatGroup> expected;
};

// In the chained case the steps between «кот» are 2, 3, 5 and 1 words. With a span of 3 the step
// of 5 breaks the chain, and each group keeps its own shortest step, 2 and 1.
const RepeatCase kRepeatCases[] = {
    {"adjacent", u"дом дом", 10, {{u"дом", {{0, 3}, {4, 3}}, 1}}},
    {"at_the_span", u"дом а б дом", 3, {{u"дом", {{0, 3}, {8, 3}}, 3}}},
    {"one_past_the_span", u"дом а б в дом", 3, {}},
    {"digits_are_no_words", u"кот 1 2 3 4 5 6 7 8 9 кот", 10, {{u"кот", {{0, 3}, {22, 3}}, 1}}},
    {"default_span_counts_words",
     u"кот а б в г д е ж з и кот",
     10,
     {{u"кот", {{0, 3}, {22, 3}}, 10}}},
    {"one_past_the_default_span", u"кот а б в г д е ж з и к кот", 10, {}},
    {"line_break_keeps_the_paragraph", u"дом стоит\r\nдом", 10, {{u"дом", {{0, 3}, {11, 3}}, 2}}},
    {"empty_line_ends_the_paragraph", u"дом стоит\r\n\r\nдом", 10, {}},
    {"blank_line_ends_the_paragraph", u"дом стоит\r\n \t\u00A0\r\nдом", 10, {}},
    {"lone_line_feeds_make_an_empty_line", u"дом\n\nдом", 10, {}},
    {"chained_occurrences_are_one_group",
     u"кот а кот б в кот г д е ж кот кот",
     3,
     {{u"кот", {{0, 3}, {6, 3}, {14, 3}}, 2}, {u"кот", {{26, 3}, {30, 3}}, 1}}},
    {"stop_words_never_repeat", u"для для это это или или", 10, {}},
    {"short_words_never_repeat", u"ну ну да да ок ок", 10, {}},
    {"capitals_and_yo_fold", u"Ёлка, ёлка! ЁЛКА", 10, {{u"ёлка", {{0, 4}, {6, 4}, {12, 4}}, 1}}},
    {"groups_in_order_of_first_occurrence",
     u"дом кот кот дом",
     10,
     {{u"дом", {{0, 3}, {12, 3}}, 3}, {u"кот", {{4, 3}, {8, 3}}, 1}}},
    {"shortest_distance_of_the_chain",
     u"сад а б сад сад",
     5,
     {{u"сад", {{0, 3}, {8, 3}, {12, 3}}, 1}}},
    {"empty_text", u"", 10, {}},
    {"no_words", u"12 — 34", 2, {}},
};

void PrintTo(const RepeatCase& c, std::ostream* out) {
  *out << c.name;
}

class RepeatCases : public testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatCases, FindsAsWorkedByHand) {
  const RepeatCase& c = GetParam();
  EXPECT_EQ(FindRepeats(c.text, c.span, StopWordSet::BuiltIn()), c.expected);
}

TEST_P(RepeatCases, GivenInPartsFindsTheSame) {
  const RepeatCase& c = GetParam();
  RepeatFinder finder(c.span, StopWordSet::BuiltIn());
  // Single units split every longer word, and each CR LF, between calls, so state must carry over
  // from one Feed to the next.
  for (const char16_t unit : c.text) finder.Feed(std::u16string_view(&unit, 1));
  EXPECT_EQ(finder.Finish(), c.expected);
}

// The case names become part of the test names, so gtest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Repeats, RepeatCases, testing::ValuesIn(kRepeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Repeats, TheLongestSpanLooksFiftyWordsBack) {
  std::u16string text = u"слово";
  // 49 fillers put the second «слово» exactly 50 words after the first; they count towards the
  // distance but form no group.
  for (int i = 0; i < 49; ++i) text += u" и";
  const std::u16string atFifty = text + u" слово";
  const std::u16string atFiftyOne = text + u" и слово";
  // ASSERT rather than EXPECT, so that a wrong size stops the test before [0] is read from an
  // empty result.
  ASSERT_EQ(FindRepeats(atFifty, kMostRepeatSpan, StopWordSet::BuiltIn()).size(), 1U);
  EXPECT_EQ(FindRepeats(atFifty, kMostRepeatSpan, StopWordSet::BuiltIn())[0].distance, 50);
  EXPECT_TRUE(FindRepeats(atFiftyOne, kMostRepeatSpan, StopWordSet::BuiltIn()).empty());
}

TEST(Repeats, SpanOutsideTwoToFiftyIsRefused) {
  EXPECT_THROW(RepeatFinder(1, StopWordSet::BuiltIn()), std::invalid_argument);
  EXPECT_THROW(RepeatFinder(51, StopWordSet::BuiltIn()), std::invalid_argument);
}

class EndingsCut : public WordKeys {
 public:
  // The first two letters: «окна» and «окон» share «ок».
  std::u16string_view KeyOf(std::u16string_view folded) override { return folded.substr(0, 2); }
};

TEST(Repeats, KeysGroupOtherForms) {
  EndingsCut keys;
  EXPECT_EQ(FindRepeats(u"окна и окон", 10, StopWordSet::BuiltIn(), &keys),
            (std::vector<RepeatGroup>{{u"ок", {{0, 4}, {7, 4}}, 2}}));
}

}  // namespace
}  // namespace glossomat::phrases
