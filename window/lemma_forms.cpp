/*
 * Builds a lemmatizer from the installed lemma table and one analysis's words, then lends its
 * lemma lookup to a pattern search over a text's words. Make adds the counted words before any
 * object exists, and FormsOf only reads.
 */
#include "lemma_forms.h"

#include "glossomat/lemmas/lemma_table.h"
#include "glossomat/lemmas/lemmatizer.h"

struct LemmaForms::Parts {
  explicit Parts(glossomat::lemmas::LemmaTable opened)
      : table(std::move(opened)), lemmatizer(table) {}
  // Members are built in this order and destroyed in reverse, so the table must stay first to
  // outlive the lemmatizer.
  glossomat::lemmas::LemmaTable table;
  glossomat::lemmas::Lemmatizer lemmatizer;  // refers to the table above
};

LemmaForms::LemmaForms(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
LemmaForms::~LemmaForms() = default;

std::unique_ptr<LemmaForms> LemmaForms::Make(const DetailAnalysis& analysis, QString& failure) {
  std::unique_ptr<Parts> parts;
  try {
    parts = std::make_unique<Parts>(glossomat::lemmas::LemmaTable::OpenInstalled());
  } catch (const glossomat::lemmas::LemmaTableError& error) {
    // Only a table error becomes a null result with its reason; other exceptions reach the caller.
    failure = QString::fromUtf8(error.what());
    return nullptr;
  }
  // The list holds no stop words, as the lemmatizer's scores want.
  for (std::size_t i = 0; i < analysis.WordCount(); ++i) {
    parts->lemmatizer.Add(analysis.Word(i), analysis.Count(i));
  }
  return std::unique_ptr<LemmaForms>(new LemmaForms(std::move(parts)));
}

std::vector<bool> LemmaForms::FormsOf(const glossomat::concordance::TextWords& words,
                                      const glossomat::concordance::WordPattern& pattern) const {
  const glossomat::lemmas::Lemmatizer& lemmatizer = parts_->lemmatizer;
  return glossomat::concordance::FormsOfLemmasMatching(
      words, pattern,
      [&lemmatizer](std::u16string_view form) { return std::u16string(lemmatizer.LemmaOf(form)); });
}
