// LemmaTotals against the rule as the lemmatizer decides it, one word at a
// time: lists long enough to be grouped on many threads, whose forms of one
// lemma lie far apart, so that each is counted by another thread than its
// lemma's other forms.
#include "glossomat/lemmas/lemma_totals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "glossomat/engine/analyze_text.h"
#include "glossomat/engine/stop_word_set.h"

namespace glossomat::lemmas {
namespace {

const LemmaTable& Table() {
  static const LemmaTable table = LemmaTable::Open(GLOSSOMAT_LEMMA_TABLE);
  return table;
}

using Listed = std::vector<std::pair<std::u16string, std::int64_t>>;

// The lemmas' totals as the rule gives them: each word goes to the
// lemmatizer's lemma, a word the dictionary lacks is a group of its own;
// ordered by total, equal totals by their first form.
Listed Model(std::span<const WordCount> list) {
  Lemmatizer lemmatizer(Table());
  for (const WordCount& word : list) lemmatizer.Add(word.word, word.count);
  struct Group {
    std::size_t first;
    std::u16string lemma;
    std::int64_t total;
  };
  std::vector<Group> groups;
  std::map<std::u16string, std::size_t> known;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::uint32_t number = lemmatizer.LemmaNumberOf(list[i].word);
    if (number == Candidates::kNone) {
      groups.push_back({i, std::u16string(list[i].word), list[i].count});
      continue;
    }
    const std::u16string lemma(Table().LemmaText(number));
    const auto [at, added] = known.emplace(lemma, groups.size());
    if (added) groups.push_back({i, lemma, 0});
    groups[at->second].total += list[i].count;
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.total > b.total; });
  Listed listed;
  for (const Group& group : groups) listed.emplace_back(group.lemma, group.total);
  return listed;
}

Listed AsListed(const LargeArray<WordCount>& totals) {
  Listed listed;
  for (const WordCount& entry : totals) listed.emplace_back(entry.word, entry.count);
  return listed;
}

// Forms of the same lemmas, ambiguous ones among them, spread over a list
// of `size` words the dictionary mostly lacks; counts mostly small, a few
// in the thousands.
std::vector<std::u16string> SpreadWords(std::size_t size, unsigned seed) {
  const std::vector<std::u16string> forms = {
      u"кошка",  u"кошки", u"кошек",   u"кошкой", u"стали",  u"сталь", u"сталью", u"стать",
      u"станет", u"стану", u"были",    u"быль",   u"быть",   u"мыла",  u"мыло",   u"мыть",
      u"мою",    u"ёлки",  u"елки",    u"ёлка",   u"москвы", u"шёл",   u"шла",    u"идти",
      u"люди",   u"людей", u"человек", u"хочу",   u"печи",   u"печь",  u"пекла",  u"души",
      u"душа",   u"душ",   u"пила",    u"пить",   u"полки",  u"полк",  u"полка",  u"дорогой",
      u"дорога", u"белок", u"белка",   u"cats",   u"cat",    u"went",  u"going",  u"walks"};
  std::mt19937 random(seed);
  std::vector<std::u16string> words(size);
  for (std::size_t i = 0; i < size; ++i) {
    // Distinct by their number, in letters the dictionary has no word of.
    std::u16string word = u"ъ";
    for (std::size_t n = i; n != 0; n /= 20) word += static_cast<char16_t>(u'а' + n % 20);
    words[i] = word;
  }
  // Each known form once, at a place drawn over the whole list (a second
  // form drawn to the same place takes it).
  for (const std::u16string& form : forms) words[random() % size] = form;
  return words;
}

TEST(LemmaTotals, EveryThreadCountGivesTheRulesTotalsInOrder) {
  // Long enough for sixteen threads.
  const std::vector<std::u16string> words = SpreadWords(300000, 1);
  std::mt19937 random(1);
  std::vector<WordCount> list;
  for (const std::u16string& word : words) {  // distinct, as a list's words are
    const auto count =
        static_cast<std::int64_t>(random() % 50 == 0 ? 4000 + random() % 300 : 1 + random() % 6);
    list.push_back({word, count});
  }
  const Listed expected = Model(list);
  ASSERT_GT(expected.size(), 1000u);
  for (const unsigned threads : {1U, 2U, 3U, 8U, 16U}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    EXPECT_TRUE(AsListed(LemmaTotals(Table(), list, threads)) == expected);
  }
}

// The table of an analysed text is read where it lies: the same totals as
// its list copied out, the first of them the lemma of three forms.
TEST(LemmaTotals, AnAnalysedTextsTableGivesWhatItsListGives) {
  TWordFreqList table;
  AnalyzeText(
      u"Кошки, кошка; шёл и шли. Стали сталью! ыыы Кошкой домов дома ыыы", table, [](int) {},
      StopWordSet::BuiltIn(), 0);
  std::vector<WordCount> list;
  for (std::size_t i = 0; i < static_cast<std::size_t>(table.Count()); ++i)
    list.push_back({table.At(i).word, table.At(i).count});
  const Listed totals = AsListed(LemmaTotals(Table(), table));
  EXPECT_TRUE(totals == Model(list));
  ASSERT_FALSE(totals.empty());
  EXPECT_TRUE(totals.front() == (std::pair<std::u16string, std::int64_t>(u"кошка", 3)));
  EXPECT_TRUE(LemmaTotals(Table(), std::span<const WordCount>()).empty());
}

}  // namespace
}  // namespace glossomat::lemmas
