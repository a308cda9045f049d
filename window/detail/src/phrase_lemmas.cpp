/*
 * Turns a table of phrases of forms into one of phrases of lemmas. Make prepares the lemmatizer
 * and gives no object if that fails. OfLemmas and Keys use the same LemmaKeys, so the search for a
 * phrase in the text agrees with the table on each word's lemma.
 */
#include "phrase_lemmas.h"

#include "glossomat/lemmas/lemmatizer.h"
#include "glossomat/phrases/phrase_counter.h"
#include "text_lemmas.h"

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

struct PhraseLemmas::Parts {
  explicit Parts(std::unique_ptr<TextLemmas> scored)
      : lemmas(std::move(scored)), keys(lemmas->lemmatizer) {}
  // Must stay declared before keys: it is then built first and destroyed last, and keys refers to
  // the lemmatizer inside it.
  std::unique_ptr<TextLemmas> lemmas;
  LemmaKeys keys;  // refers to the lemmatizer
};

PhraseLemmas::PhraseLemmas(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
PhraseLemmas::~PhraseLemmas() = default;

std::unique_ptr<PhraseLemmas> PhraseLemmas::Make(const DetailAnalysis& analysis, QString& failure) {
  std::unique_ptr<TextLemmas> lemmas = TextLemmas::Make(analysis, failure);
  if (!lemmas) return nullptr;
  return std::unique_ptr<PhraseLemmas>(
      new PhraseLemmas(std::make_unique<Parts>(std::move(lemmas))));
}

glossomat::phrases::PhraseTable PhraseLemmas::OfLemmas(
    const glossomat::phrases::PhraseTable& forms) const {
  glossomat::phrases::PhraseTable lemmas = glossomat::phrases::RekeyPhrases(forms, parts_->keys);
  // Joining phrases upsets the order of counts: if phrases counted 4 and 3 become one of 7, it has
  // to move past a phrase counted 5.
  lemmas.OrderByCount();
  return lemmas;
}

// The pointer leads into parts_, so it is valid only while this object lives.
glossomat::phrases::WordKeys* PhraseLemmas::Keys() {
  return &parts_->keys;
}
