// The three output formats of an analysed text or of a corpus total.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/counted_word.h"
#include "glossomat/figure_labels.h"
#include "glossomat/text_stats.h"
#include "glossomat/textmetrics/metrics.h"
#include "glossomat/word_freq_list.h"

namespace glossomat::cli {

// The analysis of one text, as the engine gives it.
struct Report {
  std::string name;      // as given on the command line; "-" for standard input
  std::string encoding;  // the encoding the text was read in, such as "windows-1251"
  TTextStats stats;
  std::int32_t lines = 0;
  TWordFreqList table;                          // holds the words `frequency` views
  std::vector<TWordFreqList::Entry> frequency;  // in the table's order
  std::optional<textmetrics::ScanCounts> scan;  // with --metrics
};

// The figures of a block in label order, 64-bit so that a corpus total fits.
using Figures = std::array<std::int64_t, kFigureLabelCount>;
// Where the distinct-word figure stands among them.
inline constexpr std::size_t kDistinctWordsFigure = 12;
static_assert(kFigureFields[kDistinctWordsFigure].key == "DistinctWords");

// What one output block shows: one text, or the total of several.
struct Block {
  std::vector<std::string> names;      // the text's name; for a total, every input counted
  std::vector<std::string> encodings;  // the encoding each of them was read in
  bool isTotal = false;
  Figures figures{};
  std::vector<CountedWord> frequency;               // in the order printed
  std::optional<textmetrics::ScanCounts> scan;      // with --metrics: summed for a total
  std::optional<textmetrics::TextMetrics> metrics;  // made from it by FinishBlock
};

// The block of one text, its list in the report's order (see FinishBlock).
Block BlockOf(const Report& report);

// Formatted output on its way out: handed on in pieces of about 64 KiB, so
// that a long list is never held whole beside the words it is made of.
class Output {
 public:
  using HandOn = std::function<void(std::string_view bytes)>;
  explicit Output(HandOn handOn) : handOn_(std::move(handOn)) {}
  ~Output() { Flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator+=(std::string_view bytes) {
    pending_ += bytes;
    if (pending_.size() >= kPieceBytes) Flush();
    return *this;
  }
  void Flush();

 private:
  static constexpr std::size_t kPieceBytes = 64 * 1024;
  HandOn handOn_;
  std::string pending_;
};

// The fourteen label lines, an empty line, then "word - count" lines.
void WriteText(const Block& block, Output& out);
// One JSON object on one line: "file" and "encoding" name the text and how it
// was read, or "files" and "encodings" list the inputs of a total.
void WriteJson(const Block& block, Output& out);
// A "word<TAB>count" header, then one row per entry; with metrics, a third
// column, "density".
void WriteTsv(const Block& block, Output& out);

// The same, whole in a string.
std::string FormatText(const Block& block);
std::string FormatJson(const Block& block);
std::string FormatTsv(const Block& block);

std::string FormatText(const Report& report);
std::string FormatJson(const Report& report);
std::string FormatTsv(const Report& report);

// UTF-8 of a UTF-16 text; an unpaired surrogate becomes "?", as Qt gives it.
std::string Utf8Of(std::u16string_view text);

}  // namespace glossomat::cli
