// The three output formats of one analysed text.
#pragma once

#include <string>
#include <vector>

#include "glossomat/text_stats.h"
#include "glossomat/word_freq_list.h"

namespace glossomat::cli {

struct Report {
  std::string name;  // as given on the command line; "-" for standard input
  TTextStats stats;
  std::int32_t lines = 0;
  TWordFreqList table;                          // holds the words `frequency` views
  std::vector<TWordFreqList::Entry> frequency;  // ordered by count
};

// The fourteen label lines, an empty line, then "word - count" lines.
std::string FormatText(const Report& report);
// One JSON object on one line.
std::string FormatJson(const Report& report);
// A "word<TAB>count" header, then one row per entry.
std::string FormatTsv(const Report& report);

// UTF-8 of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string Utf8Of(std::u16string_view text);

}  // namespace glossomat::cli
