#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "glossomat/base/large_array.h"
#include "glossomat/lemmas/lemma_table.h"

namespace glossomat::lemmas {

// A word of a frequency list, folded as the analysis folds words, with its
// count. A view: the list holds the text.
struct WordCount {
  std::u16string_view word;
  std::int64_t count = 0;
};

// The lemma of each word of one frequency list: the dictionary word a form
// belongs to. A form's candidates are those LemmaTable::FindFolded gives.
// When there are several, each candidate L scores the sum, over the list's
// forms having L among their candidates, of the form's count divided by its
// number of candidates, plus the count of the form that is L itself; the
// highest score wins; on a tie the form itself if it is a candidate, else
// the dictionary's first. A form the dictionary lacks is its own lemma, and
// unknown.
//
// Typical use, with the table opened once for the program:
//   const LemmaTable table = LemmaTable::OpenInstalled();  // may throw
//   Lemmatizer lemmatizer(table);
//   for (const auto& [word, count] : list) lemmatizer.Add(word, count);  // no stop words
//   std::u16string_view lemma = lemmatizer.LemmaOf(u"кошки");  // u"кошка"
// It keeps a reference to the table, not to the words added.
class Lemmatizer {
 public:
  explicit Lemmatizer(const LemmaTable& table);

  // Adds one distinct word of the list and its count to the scores. Every
  // word of the list is added before any lemma is asked; stop words never
  // are (they count towards no score).
  void Add(std::u16string_view foldedWord, std::int64_t count);

  // The lemma of a folded word, decided by the list's scores; the word
  // itself when the dictionary lacks it. Any word may be asked, in the list
  // or not; the view lives as long as the table, or as `foldedWord` for an
  // unknown word. Safe to call from several threads at once.
  std::u16string_view LemmaOf(std::u16string_view foldedWord) const;
  // Whether the dictionary knows the word (it has candidates).
  bool IsKnown(std::u16string_view foldedWord) const;
  // The number of the lemma LemmaOf gives a known word (see
  // LemmaTable::LemmaText), to group by without comparing texts;
  // Candidates::kNone for an unknown word.
  std::uint32_t LemmaNumberOf(std::u16string_view foldedWord) const;

  // The same for callers that keep the candidates they found
  // (LemmaTable::FindFolded), to look each word up once.
  void Add(const Candidates& candidates, std::int64_t count);
  std::uint32_t Choose(const Candidates& candidates) const;  // candidates.count > 0

  const LemmaTable& Table() const { return *table_; }

 private:
  const LemmaTable* table_;
  LargeVector<std::int64_t> scores_;  // by lemma number, in units of 1/kScoreUnit
};

// One entry of a list grouped by lemma.
struct LemmaGroup {
  std::u16string_view lemma;    // into the table, or the form's own text when unknown
  std::int64_t count = 0;       // the total of its forms
  bool unknown = false;         // the dictionary lacks its (single) form
  std::uint32_t firstForm = 0;  // where its forms start in LemmaGroups::forms
  std::uint32_t formCount = 0;
};

struct LemmaGroups {
  // The arrays are of the list's size, in huge pages (see LargeVector).
  LargeVector<LemmaGroup> groups;  // in the order of their first form in the list
  // Indexes into the list, group after group; within a group most frequent
  // first, equal counts in list order.
  LargeVector<std::uint32_t> forms;

  std::span<const std::uint32_t> FormsOf(const LemmaGroup& group) const {
    return std::span<const std::uint32_t>(forms.data() + group.firstForm, group.formCount);
  }
};

// Groups a list (distinct folded words, stop words left out) by lemma. The
// lemmas view the table and `list`. Without `withForms` the groups' forms
// are not gathered (`forms` stays empty; the counts are the same), for a
// caller that lists the lemmas alone.
LemmaGroups GroupByLemma(const LemmaTable& table, std::span<const WordCount> list,
                         bool withForms = true);

}  // namespace glossomat::lemmas
