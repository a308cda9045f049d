#include "text_lemmas.h"

std::unique_ptr<TextLemmas> TextLemmas::Make(const DetailAnalysis& analysis, QString& failure) {
  std::unique_ptr<TextLemmas> lemmas;
  try {
    lemmas = std::make_unique<TextLemmas>(glossomat::lemmas::LemmaTable::OpenInstalled());
  } catch (const glossomat::lemmas::LemmaTableError& error) {
    failure = QString::fromUtf8(error.what());
    return nullptr;
  }
  // The list holds no stop words, as the lemmatizer's scores want.
  for (std::size_t i = 0; i < analysis.WordCount(); ++i) {
    lemmas->lemmatizer.Add(analysis.Word(i), analysis.Count(i));
  }
  return lemmas;
}
