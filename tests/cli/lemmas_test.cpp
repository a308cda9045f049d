// glossomat-cli --lemmas on the real program: the groups against a plain
// model of the rule over the table, the figures grouping must leave alone,
// each group's forms in JSON, and a missing table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "cli_run.h"
#include "glossomat/lemmas/lemma_table.h"

namespace {

using glossomat::lemmas::LemmaTable;
using glossomat::testing::CliRun;
using glossomat::testing::CliTest;

// Decodes sequences of one to three bytes and checks nothing, so the input must be well-formed
// UTF-8 without characters beyond U+FFFF. The word "к", bytes D0 BA, gives (0x10 << 6) | 0x3A =
// 0x043A.
std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      out += static_cast<char16_t>(byte);
      i += 1;
    } else if (byte < 0xE0) {
      out += static_cast<char16_t>(((byte & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
      i += 2;
    } else {
      out += static_cast<char16_t>(((byte & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) |
                                   (utf8[i + 2] & 0x3F));
      i += 3;
    }
  }
  return out;
}

// The inverse of Utf16 for the same range: each unit is encoded on its own, so surrogate pairs are
// not joined. The model's keys need it to compare equal to the words in the program's JSON.
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | (unit >> 6));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (unit >> 12));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

// Folds the small letter only; a capital Ё stays. Both sides of a comparison must pass through
// here, or "ёлка" and "елка" would count as different words.
std::u16string WithoutYo(std::u16string text) {
  std::replace(text.begin(), text.end(), u'ё', u'е');
  return text;
}

// The rule as written, over a plain list: fractions over the least common
// multiple of the candidate counts, the form equal to a candidate found by
// its text.
std::map<std::string, std::int64_t> ModelGroups(const LemmaTable& table,
                                                const nlohmann::json& plainList) {
  struct Form {
    std::u16string word;
    std::int64_t count;
    std::vector<std::u16string> candidates;
  };
  std::vector<Form> forms;
  // Shares are kept as whole numbers over this denominator, so that equal scores compare exactly
  // equal. With forms of 2 and 3 candidates it is 6, and each candidate gets 3 or 2 times the
  // form's count.
  std::int64_t denominator = 1;
  for (const auto& entry : plainList) {
    Form form{Utf16(entry[0].get<std::string>()), entry[1].get<std::int64_t>(), {}};
    // The candidates keep the order in which the table returns them; the last tie-break below
    // depends on it.
    const auto found = table.FindFolded(form.word);
    for (std::uint32_t i = 0; i < found.count; ++i)
      form.candidates.emplace_back(table.LemmaText(found[i]));
    // The least common multiple with 0 is 0, so a form without candidates must not take part, or
    // all the shares would be lost.
    if (!form.candidates.empty())
      denominator = std::lcm(denominator, static_cast<std::int64_t>(form.candidates.size()));
    forms.push_back(std::move(form));
  }
  std::map<std::u16string, std::int64_t> score;
  std::map<std::u16string, std::int64_t> countOfForm;  // by text without ё
  for (const Form& form : forms) {
    // Forms without candidates are counted here too, and the spellings with ё and е add up under
    // one key.
    countOfForm[WithoutYo(form.word)] += form.count;
    for (const std::u16string& lemma : form.candidates)
      score[lemma] +=
          form.count * (denominator / static_cast<std::int64_t>(form.candidates.size()));
  }
  // Runs only after the loop above, when the count of each form is complete. A lemma that itself
  // occurs as a form gains that form's whole count, scaled like the shares: with denominator 2, a
  // share of 4 and 3 occurrences of the lemma give 4 + 3 * 2 = 10.
  for (auto& [lemma, value] : score) {
    const auto equal = countOfForm.find(WithoutYo(lemma));
    if (equal != countOfForm.end()) value += equal->second * denominator;
  }
  std::map<std::string, std::int64_t> groups;
  for (const Form& form : forms) {
    // A word without candidates stands as a group under its own text.
    if (form.candidates.empty()) {
      groups[Utf8(form.word)] += form.count;
      continue;
    }
    // Scores are sums of counts, so -1 lies below them and the first candidate replaces it.
    std::int64_t best = -1;
    for (const std::u16string& lemma : form.candidates) best = std::max(best, score[lemma]);
    std::u16string chosen;
    // Among the candidates with the best score, the one that equals the form itself, ё and е
    // alike, goes first.
    for (const std::u16string& lemma : form.candidates) {
      if (score[lemma] == best && WithoutYo(lemma) == WithoutYo(form.word)) chosen = lemma;
    }
    // Reached with an empty choice only if no best candidate equals the form; then the first best
    // one in the table's order is taken, and once it is set the condition stops later ones. With X
    // and Y tied in that order, the form Y goes to Y and another form to X.
    for (const std::u16string& lemma : form.candidates) {
      if (chosen.empty() && score[lemma] == best) chosen = lemma;
    }
    groups[Utf8(chosen)] += form.count;
  }
  return groups;
}

// A text of forms drawn with skewed counts: families of regular and
// ambiguous forms, names, suppletive forms, English and unknown words.
std::string GeneratedText(unsigned seed) {
  // The order matters: words near the front are drawn most often, so moving one changes how the
  // scores of ambiguous forms fall out.
  const std::vector<std::string> words = {
      "кошка",   "кошки",    "кошек",     "кошкой", "стали", "сталь",      "сталью",  "стать",
      "станет",  "стану",    "были",      "быль",   "былью", "быть",       "мыла",    "мыло",
      "мылом",   "мыть",     "мою",       "моет",   "ёлки",  "елки",       "ёлка",    "москвы",
      "Москве",  "шёл",      "шла",       "идти",   "иду",   "люди",       "человек", "людей",
      "дети",    "ребёнка",  "хочу",      "хотеть", "печи",  "печь",       "пекла",   "души",
      "душа",    "душ",      "пила",      "пить",   "пью",   "полки",      "полк",    "полка",
      "дорогой", "дорога",   "дорогая",   "белок",  "белка", "белки",      "cats",    "cat",
      "went",    "going",    "walking",   "walks",  "under", "qwzx",       "кошкаа",  "глоссомат",
      "Тверь",   "красивый", "красивого", "читали", "читаю", "улыбнулась", "смеются"};
  std::mt19937 random(seed);
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    // Skewed: a low index far more often than a high one.
    const double u = std::uniform_real_distribution<double>(0, 1)(random);
    // Squaring favours the front: u below 0.5, half of the draws, lands in the first quarter of
    // the list. As u stays below 1, the index stays within the list.
    const auto index = static_cast<std::size_t>(u * u * static_cast<double>(words.size()));
    text += words[index];
    text += i % 17 == 16 ? ".\n" : " ";
  }
  return text;
}

class LemmasTest : public CliTest {};

// The model starts from the program's own ungrouped list, so splitting into words and stop words
// are the same on both sides and a difference points at the grouping. It holds only if the program
// reads the same table as the one opened here.
TEST_F(LemmasTest, GroupsAreThoseOfThePlainModelOfTheRule) {
  const LemmaTable table = LemmaTable::Open(GLOSSOMAT_LEMMA_TABLE);
  for (const unsigned seed : {1U, 2U, 3U}) {
    SCOPED_TRACE(seed);
    File("text.txt", GeneratedText(seed));
    const CliRun plain = Cli("--format json text.txt");
    const CliRun grouped = Cli("--lemmas --format json text.txt");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(grouped.status, 0) << grouped.err;
    const auto plainObject = nlohmann::json::parse(plain.out);
    const auto groupedObject = nlohmann::json::parse(grouped.out);
    std::map<std::string, std::int64_t> groups;
    // The largest value lets the first entry pass; after it, equal neighbours are allowed but no
    // rise.
    std::int64_t previous = INT64_MAX;
    for (const auto& entry : groupedObject["frequency"]) {
      // Assigned, not added: a lemma listed twice would keep only its last count and so differ
      // from the model's sum.
      groups[entry["word"]] = entry["count"];
      EXPECT_LE(entry["count"].get<std::int64_t>(), previous) << "ordered by count";
      previous = entry["count"];
      std::int64_t sum = 0;
      for (const auto& form : entry["forms"]) sum += form[1].get<std::int64_t>();
      EXPECT_EQ(sum, entry["count"]) << entry.dump();
    }
    // Maps ignore the order of the list, which is why the order by count is checked in the loop
    // above.
    EXPECT_EQ(groups, ModelGroups(table, plainObject["frequency"]));
  }
}

// Grouping changes the list and the distinct-word figure only.
TEST_F(LemmasTest, FiguresOtherThanDistinctWordsStayAsWithoutGrouping) {
  File("a.txt", GeneratedText(4));
  File("b.txt", "Кошки, кошка; шёл и шли. Went under 12 ёлки!\n");
  for (const char* options :
       {"a.txt", "--total a.txt b.txt", "--no-stop-words b.txt", "--metrics a.txt"}) {
    SCOPED_TRACE(options);
    const CliRun plain = Cli(std::string("--format json ") + options);
    const CliRun grouped = Cli(std::string("--lemmas --format json ") + options);
    ASSERT_EQ(grouped.status, 0) << grouped.err;
    auto plainFigures = nlohmann::json::parse(plain.out)["figures"];
    const auto groupedObject = nlohmann::json::parse(grouped.out);
    auto groupedFigures = groupedObject["figures"];
    EXPECT_EQ(groupedFigures["DistinctWords"], groupedObject["frequency"].size());
    // Strictly less, so each of these inputs must hold at least two forms that grouping joins; in
    // b.txt "Кошки" and "кошка" do.
    EXPECT_LT(groupedFigures["DistinctWords"], plainFigures["DistinctWords"]);
    // The one figure allowed to differ is taken out of both objects, so the comparison covers all
    // the others, a missing or extra key included.
    plainFigures.erase("DistinctWords");
    groupedFigures.erase("DistinctWords");
    EXPECT_EQ(groupedFigures, plainFigures);
  }
}

// Whole arrays are compared, so the order of entries and forms counts, and "unknown" must be
// absent where it is not written. With --lemmas an entry bears its lemma, with --stem a form from
// the text, and there "qwzx" carries no mark.
TEST_F(LemmasTest, JsonEntriesCarryTheirFormsAndWhetherTheDictionaryLacksThem) {
  File("a.txt", "Кошки кошка кошки qwzx dogs dog\n");
  const auto lemmas = nlohmann::json::parse(Cli("--lemmas --format json a.txt").out);
  EXPECT_EQ(lemmas["frequency"], nlohmann::json::parse(R"([
      {"word":"кошка","count":3,"forms":[["кошки",2],["кошка",1]]},
      {"word":"dog","count":2,"forms":[["dogs",1],["dog",1]]},
      {"word":"qwzx","count":1,"forms":[["qwzx",1]],"unknown":true}])"));
  const auto stems = nlohmann::json::parse(Cli("--stem --format json a.txt").out);
  EXPECT_EQ(stems["frequency"], nlohmann::json::parse(R"([
      {"word":"кошки","count":3,"forms":[["кошки",2],["кошка",1]]},
      {"word":"dogs","count":2,"forms":[["dogs",1],["dog",1]]},
      {"word":"qwzx","count":1,"forms":[["qwzx",1]]}])"));
  // Cut to the top entries, forms and all.
  const auto top = nlohmann::json::parse(Cli("--lemmas --top 1 --format json a.txt").out);
  EXPECT_EQ(top["frequency"].size(), 1u);
  // The limit applies to entries, not to the forms inside one: "кошка" keeps both of its forms.
  EXPECT_EQ(top["frequency"][0]["forms"].size(), 2u);
}

// The order by count, equal counts by first form, for small counts and
// counts in the thousands alike; the lists without forms (text, tsv) are
// those of json.
TEST_F(LemmasTest, EqualCountsKeepTheOrderOfFirstFormInEveryFormat) {
  struct Word {
    const char* form;
    int count;
  };
  // In order of first appearance; "кошки"/"кошку" and "дом"/"дома" make
  // 5000 each, the unknown words 7 each, "мыло" comes last and most often.
  const std::vector<Word> words = {{"кошки", 2500}, {"дом", 2500}, {"ыыы", 7},  {"кошку", 2500},
                                   {"дома", 2500},  {"жжж", 7},    {"мыла", 3}, {"мыло", 6000}};
  std::string text;
  // Each word is written as one unbroken run, so the order of the array is the order of first
  // appearance.
  for (const Word& word : words)
    for (int i = 0; i < word.count; ++i) text += std::string(word.form) + " ";
  File("a.txt", text);
  // The 3 of "мыла" join the 6000 of "мыло". "кошка" precedes "дом" because "кошки" came first,
  // and "ыыы" precedes "жжж" against the alphabet, so sorting ties by text would fail here.
  const std::vector<std::pair<std::string, std::int64_t>> expected = {
      {"мыло", 6003}, {"кошка", 5000}, {"дом", 5000}, {"ыыы", 7}, {"жжж", 7}};
  const auto object = nlohmann::json::parse(Cli("--lemmas --format json a.txt").out);
  // A vector of pairs, unlike a map, keeps the printed order for the comparison.
  std::vector<std::pair<std::string, std::int64_t>> json;
  for (const auto& entry : object["frequency"]) json.emplace_back(entry["word"], entry["count"]);
  EXPECT_EQ(json, expected);
  std::string tsv = "word\tcount\n";
  std::string lines;
  for (const auto& [word, count] : expected) {
    tsv += word + "\t" + std::to_string(count) + "\n";
    lines += word + " - " + std::to_string(count) + "\n";
  }
  EXPECT_EQ(Cli("--lemmas --format tsv a.txt").out, tsv);
  const std::string out = Cli("--lemmas a.txt").out;
  // The list follows the first blank line of the text output; the 2 skips both line breaks,
  // leaving the list alone.
  EXPECT_EQ(out.substr(out.find("\n\n") + 2), lines);
}

// Text and tsv list the lemmas as views of the table and of the texts'
// words (a form the dictionary lacks): a total's merged words and a list
// cut to the top entries give json's entries too.
TEST_F(LemmasTest, TsvListsTheEntriesOfJsonForATotalAndATopCut) {
  File("a.txt", "Кошки кошка кошки qwzx dogs dog стали сталь ёлки елка\n");
  File("b.txt", "Кошку qwzx qwzx жжжжжжжжжжжж жжжжжжжжжжжж шли шёл\n");
  for (const char* options : {"a.txt", "--total a.txt b.txt", "--top 2 --total a.txt b.txt"}) {
    SCOPED_TRACE(options);
    // JSON serves as the reference here, so this test proves that the formats agree, not that the
    // counts are right.
    const auto object =
        nlohmann::json::parse(Cli(std::string("--lemmas --format json ") + options).out);
    std::string tsv = "word\tcount\n";
    for (const auto& entry : object["frequency"])
      tsv += entry["word"].get<std::string>() + "\t" + std::to_string(entry["count"].get<int>()) +
             "\n";
    EXPECT_EQ(Cli(std::string("--lemmas --format tsv ") + options).out, tsv);
  }
}

TEST_F(LemmasTest, AMissingTableIsAUsageErrorSaidBeforeAnyInput) {
  // One path does not exist; the other exists but is a directory. Both must end in the same error.
  for (const char* table : {"no-such-table.bin", "."}) {
    SCOPED_TRACE(table);
    // The command is put together by hand to set the variable for this one process, with its
    // output kept in files in the test's directory.
    const std::string command = "cd '" + dir_.string() + "' && GLOSSOMAT_LEMMA_TABLE=" + table +
                                " '" GLOSSOMAT_CLI "' --lemmas missing-input.txt" +
                                " >.stdout 2>.stderr";
    const int raw = std::system(command.c_str());
    const std::string out = glossomat::testing::Slurp(dir_ / ".stdout");
    const std::string err = glossomat::testing::Slurp(dir_ / ".stderr");
    // std::system returns a wait status, from which the exit code has to be extracted.
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(out, "");
    // A search backwards from position 0 can match only at the start, so this requires the message
    // to begin with the text.
    EXPECT_EQ(err.rfind("glossomat-cli: --lemmas: lemma table ", 0), 0u) << err;
    EXPECT_NE(err.find("hunspell-ru and hunspell-en-us"), std::string::npos);
    // The input is missing as well, so its name in the output would show that it was tried before
    // the table was checked.
    EXPECT_EQ(err.find("missing-input.txt"), std::string::npos) << "no input was read";
  }
}

}  // namespace
