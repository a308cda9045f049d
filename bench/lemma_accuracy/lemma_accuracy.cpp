// lemma_accuracy: how often the lemma rule picks the right lemma for the
// hand-labelled tokens of a text (form{lemma}), beside the dictionary's
// first candidate and the best any candidate could do. With --unlabelled,
// lists instead each token with several candidates that has no label yet
// (line, form, candidates), for whoever labels a new text.
// Usage: lemma_accuracy [--unlabelled] LEMMA_TABLE LABELLED_TEXT
#include <utf8cpp/utf8.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "glossomat/engine/case_folding.h"
#include "glossomat/engine/char_classes.h"
#include "glossomat/engine/stop_words.h"
#include "glossomat/lemmas/lemmatizer.h"

namespace {

struct Token {
  std::u16string form;   // folded
  std::u16string label;  // empty: not labelled
  int line = 0;          // in the text without its comment lines, from 1
};

std::string Utf8(std::u16string_view text) {
  std::string out;
  utf8::utf16to8(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

// Applied to both sides of each comparison with a label, so that spelling a lemma with е or ё does
// not decide whether it is right.
std::u16string WithoutYo(std::u16string text) {
  std::replace(text.begin(), text.end(), u'ё', u'е');
  return text;
}

// One pass over the text: a run of letters becomes a token, and a label in braces goes to the
// token before it. From "стали{сталь}" comes a single token, with the form стали and the label
// сталь; the label's own letters never become a token.
std::vector<Token> TokensOf(const std::u16string& text) {
  std::vector<Token> tokens;
  int line = 1;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == u'\n') ++line;
    if (text[i] == u'{') {
      const std::size_t end = text.find(u'}', i);
      // The label is kept as written, not folded like the form. One that comes before the first
      // word has no token to go to and is dropped.
      if (!tokens.empty()) tokens.back().label = text.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (!glossomat::IsLetter(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && glossomat::IsLetter(text[end])) ++end;
    tokens.push_back(
        {glossomat::LowerCaseRuEn(std::u16string_view(text).substr(i, end - i)), {}, line});
    i = end;
  }
  return tokens;
}

}  // namespace

int main(int argc, char** argv) {
  const bool listUnlabelled = argc == 4 && std::string(argv[1]) == "--unlabelled";
  if (argc != 3 && !listUnlabelled) {
    std::fprintf(stderr, "usage: lemma_accuracy [--unlabelled] LEMMA_TABLE LABELLED_TEXT\n");
    return 2;
  }
  // Counted from the end, the two paths are found with or without the option in front.
  const auto table = glossomat::lemmas::LemmaTable::Open(argv[argc - 2]);
  std::ifstream in(argv[argc - 1]);
  std::string utf8, line;
  // getline strips the newline, and it is put back because TokensOf counts lines by it and it
  // keeps the last word of one line apart from the first of the next.
  while (std::getline(in, line))
    if (!line.starts_with("#")) utf8 += line + "\n";
  std::u16string text;
  utf8::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(text));
  const std::vector<Token> tokens = TokensOf(text);

  // The list as the analysis makes it: distinct folded words, stop words out.
  std::unordered_map<std::u16string, std::int64_t> counts;
  // The forms in order of first appearance, since walking the unordered map would give them in no
  // defined order.
  std::vector<std::u16string> order;
  for (const Token& token : tokens) {
    if (glossomat::IsStopWord(token.form)) continue;
    // The old count is 0 only at the first meeting, so each form is listed once: for "a b a" the
    // order is a, b and the counts are 2 and 1.
    if (counts[token.form]++ == 0) order.push_back(token.form);
  }
  glossomat::lemmas::Lemmatizer lemmatizer(table);
  // A loop of its own, because a form's count is complete only after the last token has been seen.
  for (const std::u16string& form : order) lemmatizer.Add(form, counts[form]);
  if (listUnlabelled) {
    for (const Token& token : tokens) {
      const glossomat::lemmas::Candidates candidates = table.FindFolded(token.form);
      if (!token.label.empty() || candidates.count < 2 || glossomat::IsStopWord(token.form))
        continue;
      std::string out = std::to_string(token.line) + "\t" + Utf8(token.form) + "\t";
      for (std::uint32_t i = 0; i < candidates.count; ++i)
        out += (i ? " " : "") + Utf8(table.LemmaText(candidates[i]));
      std::printf("%s\n", out.c_str());
    }
    return 0;
  }

  // Two bases are in use: right is a part of labelled, while rule, first and ceiling are parts of
  // ambiguous. Stop words are counted in stop alone.
  int ambiguous = 0, rule = 0, first = 0, ceiling = 0, labelled = 0, stop = 0, right = 0;
  // One lemma per form and text: the best such a choice can do is each
  // ambiguous form's most frequent label.
  std::unordered_map<std::u16string, std::unordered_map<std::u16string, int>> labelsOfForm;
  // Being set is enough, whatever the value. The misses go to stderr, apart from the figures on
  // stdout.
  const bool verbose = std::getenv("LEMMA_ACCURACY_VERBOSE") != nullptr;
  for (const Token& token : tokens) {
    if (token.label.empty()) continue;
    if (glossomat::IsStopWord(token.form)) {
      ++stop;
      continue;
    }
    ++labelled;
    const std::u16string truth = WithoutYo(token.label);
    const bool ruleRight = WithoutYo(std::u16string(lemmatizer.LemmaOf(token.form))) == truth;
    right += ruleRight;
    const glossomat::lemmas::Candidates candidates = table.FindFolded(token.form);
    // With no candidate or just one there is nothing to choose, so the token counts in labelled
    // and perhaps in right, but in none of the figures for ambiguous tokens.
    if (candidates.count < 2) continue;
    ++ambiguous;
    rule += ruleRight;
    // Keyed by the label without ё, so that two spellings of one lemma add up instead of splitting
    // its count.
    ++labelsOfForm[token.form][truth];
    if (verbose && !ruleRight) {
      const std::string out = Utf8(token.form) + " -> " + Utf8(lemmatizer.LemmaOf(token.form)) +
                              ", labelled " + Utf8(truth);
      std::fprintf(stderr, "%s\n", out.c_str());
    }
    first += WithoutYo(std::u16string(table.LemmaText(candidates[0]))) == truth;
    bool any = false;
    for (std::uint32_t i = 0; i < candidates.count; ++i)
      any = any || WithoutYo(std::u16string(table.LemmaText(candidates[i]))) == truth;
    ceiling += any;
  }
  int onePerForm = 0;
  // A form labelled стать five times and сталь three times adds 5 to the sum and 8 to ambiguous:
  // whichever single lemma is chosen, at least three tokens are wrong.
  for (const auto& [form, labels] : labelsOfForm) {
    int most = 0;
    for (const auto& [label, count] : labels) most = std::max(most, count);
    onePerForm += most;
  }
  // A text with no labelled or no ambiguous tokens gives 0 instead of a division by zero.
  const auto percent = [](int part, int whole) { return whole ? 100.0 * part / whole : 0.0; };
  std::printf("labelled tokens: %d (and %d stop words, not grouped); right: %d (%.0f %%)\n",
              labelled, stop, right, percent(right, labelled));
  std::printf(
      "ambiguous tokens: %d; the rule: %d (%.0f %%); the first candidate: %d (%.0f %%); "
      "a candidate right at all: %d (%.0f %%)\n",
      ambiguous, rule, percent(rule, ambiguous), first, percent(first, ambiguous), ceiling,
      percent(ceiling, ambiguous));
  std::printf("the best one lemma per form and text can do: %d (%.0f %%)\n", onePerForm,
              percent(onePerForm, ambiguous));
  return 0;
}
