// The three output formats of an analysed text or of a corpus total.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/counted_word.h"
#include "glossomat/figure_labels.h"
#include "glossomat/text_stats.h"
#include "glossomat/textmetrics/metrics.h"
#include "glossomat/word_freq_list.h"
#include "merged_word_list.h"

namespace glossomat::cli {

// The analysis of one text, as the engine gives it.
struct Report {
  std::string name;      // as given on the command line; "-" for standard input
  std::string encoding;  // the encoding the text was read in, such as "windows-1251"
  TTextStats stats;
  std::int32_t lines = 0;
  TWordFreqList table;  // holds the words `frequency` views
  // The entries to list, in order; when empty, the table's own entries in
  // its order, read without a copy.
  std::vector<TWordFreqList::Entry> frequency;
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
  std::vector<CountedWord> frequency{};  // in the order printed
  // Or the list of one text still in its table, which FinishBlock orders in
  // place: the first `tableShown` entries are printed, and `frequency` is
  // not used. A list of many words is printed without a copy of each.
  // `tableShown` also counts the entries of `merged`.
  std::optional<TWordFreqList> table{};
  std::size_t tableShown = 0;
  // Or the merged lists of a total, likewise (FinishBlock orders it).
  std::shared_ptr<MergedWordList> merged{};
  std::optional<textmetrics::ScanCounts> scan{};      // with --metrics: summed for a total
  std::optional<textmetrics::TextMetrics> metrics{};  // made from it by FinishBlock
};

// The block of one text, its list in the report's order (see FinishBlock).
Block BlockOf(const Report& report);
// The same, taking over the report's table rather than copying its words.
Block BlockOf(Report&& report);

// Calls `take(word, count)` for each entry the block prints, in order.
template <typename Take>
void ForEachListed(const Block& block, Take take) {
  if (block.merged) {
    block.merged->ForEach(block.tableShown, take);
    return;
  }
  if (block.table) {
    for (std::size_t i = 0; i < block.tableShown; ++i) {
      const TWordFreqList::Entry entry = block.table->At(i);
      take(entry.word, std::int64_t{entry.count});
    }
    return;
  }
  for (const CountedWord& entry : block.frequency)
    take(std::u16string_view(entry.word), entry.count);
}

// Calls `take(word, count)` for each entry a report lists, in its order.
template <typename Take>
void ForEachReported(const Report& report, Take take) {
  if (!report.frequency.empty()) {
    for (const TWordFreqList::Entry& entry : report.frequency) take(entry.word, entry.count);
    return;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(report.table.Count()); ++i) {
    const TWordFreqList::Entry entry = report.table.At(i);
    take(entry.word, entry.count);
  }
}

// Formatted output on its way out: gathered in a buffer of its own and
// handed on in pieces of about 64 KiB, so that a long list is never held
// whole beside the words it is made of. Words and numbers are encoded
// straight into the buffer.
class Output {
 public:
  using HandOn = std::function<void(std::string_view bytes)>;
  explicit Output(HandOn handOn)
      : handOn_(std::move(handOn)), buffer_(std::make_unique_for_overwrite<char[]>(kRoom)) {}
  ~Output() { Flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator+=(std::string_view bytes) {
    if (bytes.size() > kRoom - used_) {
      Flush();
      if (bytes.size() > kRoom) {
        handOn_(bytes);
        return *this;
      }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    if (used_ >= kPieceBytes) Flush();
    return *this;
  }
  // The UTF-8 of a UTF-16 text (as Utf8Of), encoded in place.
  void AppendUtf8(std::u16string_view text);
  // The decimal text of a number, written in place.
  void AppendDecimal(std::int64_t value);
  void Flush();

 private:
  static constexpr std::size_t kPieceBytes = 64 * 1024;
  // A piece may run past kPieceBytes by one append of up to this much.
  static constexpr std::size_t kRoom = 2 * kPieceBytes;
  // Room for `bytes` more at the end of the buffer.
  char* Reserve(std::size_t bytes) {
    if (bytes > kRoom - used_) Flush();
    return buffer_.get() + used_;
  }

  HandOn handOn_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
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
