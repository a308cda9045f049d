/*
 * Turns a dictionary's word list and its affix rules into the full list of word forms. The rules
 * are read first into a map keyed by flag letter, then each dictionary line is taken in turn: the
 * bare word is kept, its suffix rules are applied, and after them its prefix rules, both to the
 * word and to the suffixed forms collected for it. The suffix pass has to come first, whatever the
 * order of the flags, because it fills the list the prefix pass joins onto. An input file that
 * cannot be opened ends the program with status 1.
 */
#include "affix_expansion.h"

#include <utf8cpp/utf8.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

namespace glossomat::lemmas::maker {

namespace {

// Text that is not valid UTF-8 comes back empty, where utf8to16 alone would throw.
std::u16string Utf16Of(const std::string& utf8) {
  std::u16string text;
  if (utf8::is_valid(utf8.begin(), utf8.end()))
    utf8::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(text));
  return text;
}

// One letter of a rule's condition: a letter, any letter (.), or a class
// ([абв], [^абв]).
struct ConditionLetter {
  std::u16string letters;  // empty: any
  bool negated = false;

  bool Matches(char16_t c) const {
    if (letters.empty()) return true;
    // For [^абв], the letter в is found and negated is set, so the two are equal and the match
    // fails; г is not found and passes.
    return (letters.find(c) != std::u16string::npos) != negated;
  }
};

std::vector<ConditionLetter> ParseCondition(const std::u16string& condition) {
  std::vector<ConditionLetter> parsed;
  for (std::size_t i = 0; i < condition.size(); ++i) {
    ConditionLetter letter;
    if (condition[i] == u'[') {
      std::size_t j = i + 1;
      if (j < condition.size() && condition[j] == u'^') {
        letter.negated = true;
        ++j;
      }
      // With no closing bracket, the class takes the rest of the condition and the loop ends.
      const std::size_t end = condition.find(u']', j);
      letter.letters = condition.substr(j, end - j);
      i = end == std::u16string::npos ? condition.size() : end;
    } else if (condition[i] != u'.') {
      letter.letters = condition.substr(i, 1);
    }
    parsed.push_back(letter);
  }
  return parsed;
}

struct Rule {
  std::u16string strip;
  std::u16string add;
  std::vector<ConditionLetter> condition;
};

struct Affix {
  bool suffix = true;
  bool crossProduct = false;
  std::vector<Rule> rules;
};

// The word with the rule applied, or empty when the rule does not apply.
std::u16string Applied(const std::u16string& word, const Rule& rule, bool suffix) {
  // Checked before any indexing: the sizes are unsigned, so a condition longer than the word would
  // make the subtraction below wrap around.
  if (rule.condition.size() > word.size() || rule.strip.size() > word.size()) return {};
  for (std::size_t i = 0; i < rule.condition.size(); ++i) {
    // A suffix condition lines up with the word's end: two condition letters on a five-letter word
    // test indexes 3 and 4.
    const char16_t c = suffix ? word[word.size() - rule.condition.size() + i] : word[i];
    if (!rule.condition[i].Matches(c)) return {};
  }
  if (suffix) {
    if (!word.ends_with(rule.strip)) return {};
    // With strip "а" and add "и", "кошка" becomes "кошк" and then "кошки".
    return word.substr(0, word.size() - rule.strip.size()) + rule.add;
  }
  if (!word.starts_with(rule.strip)) return {};
  return rule.add + word.substr(rule.strip.size());
}

std::map<char16_t, Affix> ReadAffixes(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "make_lemma_table: cannot read " << path << "\n";
    std::exit(1);
  }
  std::map<char16_t, Affix> affixes;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, flag, third, fourth, fifth;
    fields >> kind >> flag >> third >> fourth;
    if ((kind != "SFX" && kind != "PFX") || flag.empty()) continue;
    const std::u16string flag16 = Utf16Of(flag);
    if (flag16.size() != 1) continue;
    // The header and the rules of one flag share this entry, created by whichever line comes
    // first.
    Affix& affix = affixes[flag16[0]];
    affix.suffix = kind == "SFX";
    if (third == "Y" || third == "N") {  // the header: cross product, count
      affix.crossProduct = third == "Y";
      continue;
    }
    fields >> fifth;
    Rule rule;
    rule.strip = third == "0" ? u"" : Utf16Of(third);
    rule.add = fourth == "0" ? u"" : Utf16Of(fourth.substr(0, fourth.find('/')));
    // A missing condition is read as a single any-letter one.
    rule.condition = ParseCondition(Utf16Of(fifth.empty() ? "." : fifth));
    affix.rules.push_back(std::move(rule));
  }
  return affixes;
}

}  // namespace

std::vector<std::u16string> ExpandDictionary(const std::string& aff, const std::string& dic) {
  const std::map<char16_t, Affix> affixes = ReadAffixes(aff);
  std::ifstream in(dic);
  if (!in) {
    std::cerr << "make_lemma_table: cannot read " << dic << "\n";
    std::exit(1);
  }
  std::vector<std::u16string> forms;
  std::string line;
  std::getline(in, line);  // the number of words
  while (std::getline(in, line)) {
    const std::size_t end = line.find_first_of(" \t\r");
    line = line.substr(0, end);
    const std::size_t slash = line.find('/');
    const std::u16string word = Utf16Of(line.substr(0, slash));
    const std::u16string flags = slash == std::string::npos ? u"" : Utf16Of(line.substr(slash + 1));
    if (word.empty()) continue;
    forms.push_back(word);
    std::vector<std::u16string> suffixed;  // those a prefix may join
    for (const char16_t flag : flags) {
      const auto found = affixes.find(flag);
      if (found == affixes.end() || !found->second.suffix) continue;
      for (const Rule& rule : found->second.rules) {
        std::u16string form = Applied(word, rule, true);
        if (form.empty()) continue;
        // Copied here because the next line moves the form away.
        if (found->second.crossProduct) suffixed.push_back(form);
        forms.push_back(std::move(form));
      }
    }
    for (const char16_t flag : flags) {
      const auto found = affixes.find(flag);
      if (found == affixes.end() || found->second.suffix) continue;
      for (const Rule& rule : found->second.rules) {
        std::u16string form = Applied(word, rule, false);
        if (!form.empty()) forms.push_back(std::move(form));
        // A prefix and a suffix combine only if both allow it: the suffix was tested when its form
        // was collected, the prefix is tested here.
        if (!found->second.crossProduct) continue;
        for (const std::u16string& base : suffixed) {
          // The prefix's condition is tested on the suffixed form, not on the bare word.
          std::u16string both = Applied(base, rule, false);
          if (!both.empty()) forms.push_back(std::move(both));
        }
      }
    }
  }
  return forms;
}

}  // namespace glossomat::lemmas::maker
