// The installed lemma table and a lemmatizer scored over one analysis' word
// list: what the detail window's lemma views share.
#pragma once

#include <QString>
#include <memory>

#include "glossomat/detail/detail_analysis.h"
#include "glossomat/lemmas/lemma_table.h"
#include "glossomat/lemmas/lemmatizer.h"

struct TextLemmas {
  // Opens the installed table and scores the analysis' list; nothing, with
  // the reason in `failure`, when the table cannot be used.
  static std::unique_ptr<TextLemmas> Make(const DetailAnalysis& analysis, QString& failure);

  explicit TextLemmas(glossomat::lemmas::LemmaTable opened)
      : table(std::move(opened)), lemmatizer(table) {}
  TextLemmas(const TextLemmas&) = delete;  // the lemmatizer refers to the table
  TextLemmas& operator=(const TextLemmas&) = delete;

  glossomat::lemmas::LemmaTable table;
  glossomat::lemmas::Lemmatizer lemmatizer;
};
