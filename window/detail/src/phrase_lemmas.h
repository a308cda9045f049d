// The «Фразы» tab by lemma: each word of a phrase in the place of its
// lemma, the dictionary word its form belongs to, as the lemma library
// decides it by the analysed text's own list, so that «пластиковые окна»
// and «пластиковыми окнами» are one phrase.
#pragma once

#include <QString>
#include <memory>

#include "glossomat/detail/detail_analysis.h"
#include "glossomat/phrases/phrase_table.h"
#include "glossomat/phrases/word_keys.h"

class PhraseLemmas {
 public:
  // Opens the installed lemma table and scores the analysis' list; nothing,
  // with the reason in `failure`, when the table cannot be used.
  static std::unique_ptr<PhraseLemmas> Make(const DetailAnalysis& analysis, QString& failure);
  ~PhraseLemmas();

  // The phrases of forms, each word its lemma, those that then agree as one.
  glossomat::phrases::PhraseTable OfLemmas(const glossomat::phrases::PhraseTable& forms) const;
  // The keys that find a phrase of lemmas in the text.
  glossomat::phrases::WordKeys* Keys();

 private:
  struct Parts;
  explicit PhraseLemmas(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};
