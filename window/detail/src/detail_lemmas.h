// The «Подробный анализ» window's words grouped by lemma, made off the GUI
// thread beside the rest: the groups ordered by count, the forms of each,
// and the words the dictionary lacks, most frequent first.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "glossomat/lemmas/lemmatizer.h"

struct DetailAnalysis;

struct DetailLemmas {
  // Views into the lemma table kept below and into the analysis' list.
  std::shared_ptr<const glossomat::lemmas::LemmaTable> table;
  glossomat::lemmas::LemmaGroups grouped;   // forms are indexes into the analysis' list
  std::vector<std::uint32_t> order;         // groups by count, highest first
  std::vector<std::uint32_t> unknownWords;  // list indexes of unknown words, most frequent first
  std::int64_t unknownOccurrences = 0;      // how often they occur in all
  QString failure;                          // why there are no groups (no table), or empty

  std::size_t GroupCount() const { return order.size(); }
  const glossomat::lemmas::LemmaGroup& Group(std::size_t row) const {
    return grouped.groups[order[row]];
  }
};

// The lemma table of the program, opened once and shared; null with
// `failure` set when it cannot be opened.
std::shared_ptr<const glossomat::lemmas::LemmaTable> ProgramLemmaTable(QString& failure);

// Groups the analysis' list (its words without the stop words).
DetailLemmas BuildDetailLemmas(const DetailAnalysis& analysis);
