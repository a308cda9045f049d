/*
 * Finds which forms of a text have a lemma that matches a pattern. Make prepares the lemmatizer
 * for the analysis and gives no object if that fails, so FormsOf can rely on it being there.
 */
#include "lemma_forms.h"

#include "text_lemmas.h"

struct LemmaForms::Parts {
  std::unique_ptr<TextLemmas> lemmas;
};

LemmaForms::LemmaForms(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// Defined here because unique_ptr needs the complete Parts to delete it.
LemmaForms::~LemmaForms() = default;

std::unique_ptr<LemmaForms> LemmaForms::Make(const DetailAnalysis& analysis, QString& failure) {
  std::unique_ptr<TextLemmas> lemmas = TextLemmas::Make(analysis, failure);
  if (!lemmas) return nullptr;
  return std::unique_ptr<LemmaForms>(
      new LemmaForms(std::make_unique<Parts>(Parts{std::move(lemmas)})));
}

std::vector<bool> LemmaForms::FormsOf(const glossomat::concordance::TextWords& words,
                                      const glossomat::concordance::WordPattern& pattern) const {
  const glossomat::lemmas::Lemmatizer& lemmatizer = parts_->lemmas->lemmatizer;
  // The lemma is handed over as a string of its own, so the matcher depends on no buffer of the
  // lemmatizer.
  return glossomat::concordance::FormsOfLemmasMatching(
      words, pattern,
      [&lemmatizer](std::u16string_view form) { return std::u16string(lemmatizer.LemmaOf(form)); });
}
