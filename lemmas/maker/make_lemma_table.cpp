// make_lemma_table: writes the form -> candidates table that LemmaTable maps,
// from the hunspell dictionaries: every form their affix rules make, with
// the stems libhunspell gives it.
// Run once when the program is built: asking the dictionary about a word
// costs tens of microseconds, too slow for a text's quarter of a million
// distinct words, while a lookup in the table costs one or two cache misses.
//
// Usage: make_lemma_table OUT RU_AFF RU_DIC EN_AFF EN_DIC
#include <utf8cpp/utf8.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "affix_expansion.h"
#include "glossomat/base/task_group.h"
#include "glossomat/engine/case_folding.h"
#include "glossomat/engine/char_classes.h"
#include "glossomat/lemmas/lemma_table.h"
#include "own_lemmas.h"
#include "table_layout.h"

namespace {

using namespace glossomat::lemmas;
using glossomat::FoldRuEn;

std::u16string Utf16Of(const std::string& utf8) {
  std::u16string text;
  utf8::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(text));
  return text;
}

std::string Utf8Of(std::u16string_view text) {
  std::string utf8;
  utf8::utf16to8(text.begin(), text.end(), std::back_inserter(utf8));
  return utf8;
}

std::u16string Folded(std::u16string_view word) {
  std::u16string folded(word);
  for (char16_t& unit : folded) unit = FoldRuEn(unit);
  return folded;
}

// What tells lemmas apart: the folded text with ё read as е.
std::u16string IdentityOf(std::u16string_view word) {
  std::u16string key = Folded(word);
  std::replace(key.begin(), key.end(), u'ё', u'е');
  return key;
}

bool HasCyrillic(std::u16string_view word) {
  return std::any_of(word.begin(), word.end(), [](char16_t c) { return glossomat::IsRussian(c); });
}

// A form a text's folded word can be looked up as: letters only (the
// analysis never makes a word with a hyphen or an apostrophe), all small
// or with only the first letter capital.
bool Reachable(std::u16string_view form) {
  if (form.empty()) return false;
  if (!std::all_of(form.begin(), form.end(), [](char16_t c) { return glossomat::IsLetter(c); }))
    return false;
  return Folded(form.substr(1)) == form.substr(1);
}

enum class Language { kRussian, kEnglish };

// The dictionary's forms a text's word can be looked up as, sorted: the
// table is then the same from build to build.
std::vector<std::u16string> FormsOf(const char* aff, const char* dic, Language language) {
  std::vector<std::u16string> forms;
  for (std::u16string& form : maker::ExpandDictionary(aff, dic)) {
    if (!Reachable(form)) continue;
    if (HasCyrillic(form) != (language == Language::kRussian)) continue;
    forms.push_back(std::move(form));
  }
  std::sort(forms.begin(), forms.end());
  forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
  return forms;
}

// The English suffixes that inflect: plural and third person (S), past (D),
// -ing (G), comparative and superlative (R, T), possessive (M). The others
// and every prefix derive new words.
bool Inflectional(const std::string& flag) {
  return flag.empty() || flag == "S" || flag == "D" || flag == "G" || flag == "R" || flag == "T" ||
         flag == "M";
}

// The dictionary's stems of one form, in its order. For English only those
// of inflectional analyses: "under" is not "der", "only" not "on"; a form
// the dictionary accepts only by derivation is its own stem.
std::vector<std::string> StemsOf(Hunspell& dictionary, const std::string& form, Language language) {
  std::vector<std::string> stems;
  const std::vector<std::string> analyses = dictionary.analyze(form);
  for (const std::string& analysis : analyses) {
    const std::size_t stemAt = analysis.find("st:");
    if (stemAt == std::string::npos) continue;
    const std::size_t stemEnd = analysis.find(' ', stemAt);
    std::string stem = analysis.substr(
        stemAt + 3, stemEnd == std::string::npos ? std::string::npos : stemEnd - stemAt - 3);
    if (language == Language::kEnglish) {
      const bool prefixed = analysis.find_first_not_of(' ') < stemAt;
      std::string flag;
      if (const std::size_t flagAt = analysis.find("fl:"); flagAt != std::string::npos)
        flag = analysis.substr(flagAt + 3, analysis.find(' ', flagAt) - flagAt - 3);
      if (prefixed || !Inflectional(flag)) continue;
      // One letter's plural ("is", "as") is never the word meant.
      if (utf8::distance(stem.begin(), stem.end()) == 1 && stem != form) continue;
    }
    if (std::find(stems.begin(), stems.end(), stem) == stems.end()) stems.push_back(stem);
  }
  if (stems.empty() && !analyses.empty()) stems.push_back(form);
  if (stems.empty() && dictionary.spell(form)) stems.push_back(form);
  return stems;
}

// The stems of every form, on several threads, each with its own copy of
// the dictionary (a Hunspell object is not safe to share).
std::vector<std::vector<std::string>> StemsOfAll(const std::vector<std::u16string>& forms,
                                                 const char* aff, const char* dic,
                                                 Language language) {
  std::vector<std::vector<std::string>> stems(forms.size());
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
  glossomat::base::TaskGroup workers;
  // Hunspell counts its users of one table of Unicode letters in a plain
  // global: the objects are made and destroyed one at a time (a data race
  // that ThreadSanitizer found), and used side by side.
  std::mutex makingOrEnding;
  for (unsigned t = 0; t < threads; ++t) {
    workers.Run([&, t] {
      std::unique_ptr<Hunspell> dictionary;
      {
        const std::lock_guard lock(makingOrEnding);
        dictionary = std::make_unique<Hunspell>(aff, dic);
      }
      for (std::size_t i = t; i < forms.size(); i += threads)
        stems[i] = StemsOf(*dictionary, Utf8Of(forms[i]), language);
      const std::lock_guard lock(makingOrEnding);
      dictionary.reset();
    });
  }
  workers.Wait();
  return stems;
}

struct FormEntry {
  std::u16string form;
  std::vector<std::uint32_t> lemmas;
  std::uint32_t itself = Candidates::kNone;
};

class TableBuilder {
 public:
  std::uint32_t LemmaOf(std::u16string_view text) {
    std::u16string identity = IdentityOf(text);
    const auto [found, isNew] = lemmaOfIdentity_.try_emplace(identity, lemmaTexts_.size());
    if (isNew) lemmaTexts_.push_back(Folded(text));
    // Shown with ё where the dictionary writes it.
    if (Folded(text) != lemmaTexts_[found->second] && text.find(u'ё') != std::u16string::npos)
      lemmaTexts_[found->second] = Folded(text);
    return found->second;
  }

  void AddForm(std::u16string form, const std::vector<std::u16string>& stems) {
    FormEntry entry{std::move(form), {}, Candidates::kNone};
    const std::u16string identity = IdentityOf(entry.form);
    for (const std::u16string& stem : stems) {
      const std::uint32_t lemma = LemmaOf(stem);
      if (std::find(entry.lemmas.begin(), entry.lemmas.end(), lemma) != entry.lemmas.end())
        continue;
      if (entry.lemmas.size() == detail::kMostCandidates) break;
      if (entry.itself == Candidates::kNone && IdentityOf(stem) == identity)
        entry.itself = static_cast<std::uint32_t>(entry.lemmas.size());
      entry.lemmas.push_back(lemma);
    }
    if (entry.lemmas.empty()) return;
    const auto [found, isNew] = placeOfForm_.try_emplace(entry.form, forms_.size());
    if (isNew)
      forms_.push_back(std::move(entry));
    else
      forms_[found->second] = std::move(entry);  // our own table replaces the dictionary's
  }

  void Write(const char* path) const {
    std::uint32_t slotBits = 10;
    // At most four fifths full: a lookup's probes stay within a cache line or
    // two, and the slots of both dictionaries within 16 MB.
    while ((std::size_t{1} << slotBits) * 4 / 5 < forms_.size()) ++slotBits;
    std::vector<std::uint64_t> slots(std::size_t{1} << slotBits, 0);
    const std::uint64_t mask = slots.size() - 1;
    std::vector<std::uint32_t> lists;
    std::size_t clashes = 0;
    for (const FormEntry& entry : forms_) {
      std::uint64_t payload = 0;
      if (entry.lemmas.size() == 1) {
        payload = entry.lemmas[0] | (entry.itself == 0 ? detail::kItselfBit : 0);
      } else {
        payload = detail::kListBit | lists.size();
        lists.push_back(static_cast<std::uint32_t>(entry.lemmas.size()) |
                        ((entry.itself == Candidates::kNone ? 0 : entry.itself + 1)
                         << detail::kListItselfShift));
        lists.insert(lists.end(), entry.lemmas.begin(), entry.lemmas.end());
      }
      const std::uint64_t hash = detail::HashOf(entry.form);
      const std::uint64_t fingerprint = detail::FingerprintOf(hash);
      std::uint64_t place = hash & mask;
      bool clash = false;
      while (slots[place] != 0) {
        clash = clash || (slots[place] & ~detail::kPayloadMask) == fingerprint;
        place = (place + 1) & mask;
      }
      // Two forms no lookup can tell apart: the first one made stays.
      if (clash) {
        ++clashes;
        continue;
      }
      slots[place] = fingerprint | payload;
    }
    if (lemmaTexts_.size() > detail::kLemmaMask || lists.size() > detail::kListPlaceMask) {
      std::cerr << "make_lemma_table: too many lemmas or candidates for the layout\n";
      std::exit(1);
    }
    std::vector<std::uint32_t> starts;
    std::u16string texts;
    for (const std::u16string& text : lemmaTexts_) {
      starts.push_back(static_cast<std::uint32_t>(texts.size()));
      texts += text;
    }
    starts.push_back(static_cast<std::uint32_t>(texts.size()));

    detail::Header header{};
    std::copy(std::begin(detail::kMagic), std::end(detail::kMagic), header.magic);
    header.slotBits = slotBits;
    header.lemmaCount = static_cast<std::uint32_t>(lemmaTexts_.size());
    header.listWords = static_cast<std::uint32_t>(lists.size());
    header.textUnits = static_cast<std::uint32_t>(texts.size());
    header.formCount = static_cast<std::uint32_t>(forms_.size() - clashes);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto put = [&out](const void* data, std::size_t bytes) {
      out.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
      static constexpr char kZeros[8] = {};
      out.write(kZeros, static_cast<std::streamsize>(detail::Aligned(bytes) - bytes));
    };
    put(&header, sizeof header);
    put(slots.data(), slots.size() * sizeof(std::uint64_t));
    put(lists.data(), lists.size() * sizeof(std::uint32_t));
    put(starts.data(), starts.size() * sizeof(std::uint32_t));
    out.write(reinterpret_cast<const char*>(texts.data()),
              static_cast<std::streamsize>(texts.size() * sizeof(char16_t)));
    if (!out.flush()) {
      std::cerr << "make_lemma_table: cannot write " << path << "\n";
      std::exit(1);
    }
    std::cout << "make_lemma_table: " << header.formCount << " forms, " << header.lemmaCount
              << " lemmas, " << clashes << " forms left out as indistinguishable\n";
  }

 private:
  std::unordered_map<std::u16string, std::uint32_t> lemmaOfIdentity_;
  std::vector<std::u16string> lemmaTexts_;
  std::unordered_map<std::u16string, std::size_t> placeOfForm_;
  std::vector<FormEntry> forms_;
};

void AddDictionary(TableBuilder& builder, const char* aff, const char* dic, Language language) {
  std::vector<std::u16string> forms = FormsOf(aff, dic, language);
  const std::vector<std::vector<std::string>> stems = StemsOfAll(forms, aff, dic, language);
  for (std::size_t i = 0; i < forms.size(); ++i) {
    std::vector<std::u16string> stems16;
    for (const std::string& stem : stems[i]) stems16.push_back(Utf16Of(stem));
    builder.AddForm(std::move(forms[i]), stems16);
  }
}

void AddOwn(TableBuilder& builder, std::span<const maker::OwnParadigm> paradigms) {
  for (const maker::OwnParadigm& paradigm : paradigms) {
    std::u16string_view forms = paradigm.forms;
    while (!forms.empty()) {
      const std::size_t end = std::min(forms.find(u' '), forms.size());
      if (end > 0)
        builder.AddForm(std::u16string(forms.substr(0, end)), {std::u16string(paradigm.lemma)});
      forms.remove_prefix(std::min(end + 1, forms.size()));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: make_lemma_table OUT RU_AFF RU_DIC EN_AFF EN_DIC\n";
    return 2;
  }
  TableBuilder builder;
  AddDictionary(builder, argv[2], argv[3], Language::kRussian);
  AddDictionary(builder, argv[4], argv[5], Language::kEnglish);
  AddOwn(builder, maker::kRussianParadigms);
  AddOwn(builder, maker::kEnglishParadigms);
  builder.Write(argv[1]);
  return 0;
}
