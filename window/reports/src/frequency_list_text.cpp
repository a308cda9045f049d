/*
 * Measures the table as "word - count" lines and then writes them, in two passes over the same
 * entries. The caller asks FrequencyListLength first, provides that many units and calls
 * WriteFrequencyList with the table unchanged in between, because the writer checks no bound and
 * adds no closing zero.
 */
#include "glossomat/reports/frequency_list_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "glossomat/engine/frequency_line.h"
#include "glossomat/engine/word_freq_list.h"

namespace {

// CR and LF: must equal the units WriteFrequencyList puts after each line, or the measured length
// and the written one part.
constexpr qsizetype kLineBreakLength = 2;

}  // namespace

qsizetype FrequencyListLength(const glossomat::TWordFreqList& table) {
  const auto entries = static_cast<std::size_t>(table.Count());
  qsizetype length = 0;
  for (std::size_t i = 0; i < entries; ++i) {
    const auto entry = table.At(i);
    length += static_cast<qsizetype>(glossomat::FrequencyLineUnits(entry.word, entry.count)) +
              kLineBreakLength;
  }
  return length;
}

void WriteFrequencyList(const glossomat::TWordFreqList& table, char16_t* out) {
  const auto entries = static_cast<std::size_t>(table.Count());
  for (std::size_t i = 0; i < entries; ++i) {
    const auto entry = table.At(i);
    out = glossomat::WriteFrequencyLine(entry.word, entry.count, out);
    *out++ = u'\r';
    *out++ = u'\n';
  }
}
