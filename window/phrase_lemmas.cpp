/*
 * Groups a text's phrases by the lemmas of their words. Make opens the installed lemma table and
 * feeds the lemmatizer the words of the analysis; OfLemmas then rekeys a table of phrases through
 * LemmaKeys, and Keys lends out that same key source.
 */
#include "phrase_lemmas.h"

#include "glossomat/lemmas/lemma_table.h"
#include "glossomat/lemmas/lemmatizer.h"
#include "glossomat/phrases/phrase_counter.h"

namespace {

// A word's lemma as the text's own list decides it, as a phrase's key.
class LemmaKeys : public glossomat::phrases::WordKeys {
 public:
  explicit LemmaKeys(const glossomat::lemmas::Lemmatizer& lemmatizer) : lemmatizer_(lemmatizer) {}
  std::u16string_view KeyOf(std::u16string_view folded) override {
    return lemmatizer_.LemmaOf(folded);
  }

 private:
  const glossomat::lemmas::Lemmatizer& lemmatizer_;
};

}  // namespace

// The members are built in the order declared, each referring to the one before, so that order
// must stay. The object lives on the heap and is not moved, which keeps those references good when
// its owning pointer is passed on.
struct PhraseLemmas::Parts {
  explicit Parts(glossomat::lemmas::LemmaTable opened)
      : table(std::move(opened)), lemmatizer(table), keys(lemmatizer) {}
  glossomat::lemmas::LemmaTable table;
  glossomat::lemmas::Lemmatizer lemmatizer;  // refers to the table above
  LemmaKeys keys;                            // refers to the lemmatizer
};

PhraseLemmas::PhraseLemmas(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
PhraseLemmas::~PhraseLemmas() = default;

// Returns null and fills `failure` when the table cannot be opened; otherwise `failure` is left
// untouched.
std::unique_ptr<PhraseLemmas> PhraseLemmas::Make(const DetailAnalysis& analysis, QString& failure) {
  std::unique_ptr<Parts> parts;
  try {
    parts = std::make_unique<Parts>(glossomat::lemmas::LemmaTable::OpenInstalled());
  } catch (const glossomat::lemmas::LemmaTableError& error) {
    failure = QString::fromUtf8(error.what());
    return nullptr;
  }
  // The list holds no stop words, as the lemmatizer wants.
  for (std::size_t i = 0; i < analysis.WordCount(); ++i) {
    parts->lemmatizer.Add(analysis.Word(i), analysis.Count(i));
  }
  return std::unique_ptr<PhraseLemmas>(new PhraseLemmas(std::move(parts)));
}

// Leaves `forms` as it is and returns a new table, ordered by count after the rekeying.
glossomat::phrases::PhraseTable PhraseLemmas::OfLemmas(
    const glossomat::phrases::PhraseTable& forms) const {
  glossomat::phrases::PhraseTable lemmas = glossomat::phrases::RekeyPhrases(forms, parts_->keys);
  lemmas.OrderByCount();
  return lemmas;
}

// The pointer is good only while this object lives.
glossomat::phrases::WordKeys* PhraseLemmas::Keys() {
  return &parts_->keys;
}
