#include "detail_lemmas.h"

#include <algorithm>
#include <mutex>

#include "glossomat/detail/detail_analysis.h"

std::shared_ptr<const glossomat::lemmas::LemmaTable> ProgramLemmaTable(QString& failure) {
  // Mapped once for the program: opening costs no reading, and every
  // analysis after the first finds it open.
  static std::mutex mutex;
  static std::shared_ptr<const glossomat::lemmas::LemmaTable> table;
  static QString why;
  const std::lock_guard lock(mutex);
  if (!table && why.isEmpty()) {
    try {
      table = std::make_shared<const glossomat::lemmas::LemmaTable>(
          glossomat::lemmas::LemmaTable::OpenInstalled());
    } catch (const glossomat::lemmas::LemmaTableError& error) {
      why = QString::fromUtf8(error.what());
    }
  }
  failure = why;
  return table;
}

DetailLemmas BuildDetailLemmas(const DetailAnalysis& analysis) {
  DetailLemmas lemmas;
  lemmas.table = ProgramLemmaTable(lemmas.failure);
  if (!lemmas.table) return lemmas;
  std::vector<glossomat::lemmas::WordCount> words(analysis.WordCount());
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = {analysis.Word(i), analysis.Count(i)};
  lemmas.grouped = glossomat::lemmas::GroupByLemma(*lemmas.table, words);
  // The list comes ordered by count, and so its groups nearly: a stable
  // sort keeps equal counts in the list's order.
  lemmas.order.resize(lemmas.grouped.groups.size());
  for (std::uint32_t i = 0; i < lemmas.order.size(); ++i) lemmas.order[i] = i;
  const auto& groups = lemmas.grouped.groups;
  std::stable_sort(
      lemmas.order.begin(), lemmas.order.end(),
      [&groups](std::uint32_t a, std::uint32_t b) { return groups[a].count > groups[b].count; });
  for (const std::uint32_t group : lemmas.order) {
    if (!groups[group].unknown) continue;
    lemmas.unknownWords.push_back(lemmas.grouped.forms[groups[group].firstForm]);
    lemmas.unknownOccurrences += groups[group].count;
  }
  return lemmas;
}
