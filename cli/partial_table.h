// Partial tables: the counts of some inputs taken together, as --total would
// count them, in a line-based text that another run (or another program) can
// merge into the total of all their inputs. PARTIAL-FORMAT.md describes it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/engine/stop_word_set.h"
#include "glossomat/textmetrics/sentence_scan.h"
#include "output.h"
#include "report.h"

namespace glossomat::cli {

// The first line of every partial table, before its version.
inline constexpr std::string_view kPartialMagic = "glossomat-partial";
inline constexpr int kPartialVersion = 1;

// What shapes a partial table's list before any merge: tables of different
// shapes count different things and cannot be merged.
struct PartialShape {
  bool stem = false;  // the list's word forms are grouped by their stem when printed
  std::size_t stopWordCount = 0;
  std::uint64_t stopWordDigest = 0;  // of the set's words (StopWordDigest)

  friend bool operator==(const PartialShape&, const PartialShape&) = default;
};

// FNV-1a, 64 bits: the digest of the stop words and the checksum of a
// partial table, simple enough for any program writing one to compute.
class Fnv1a64 {
 public:
  void Update(std::string_view bytes) {
    for (const char byte : bytes) {
      hash_ = (hash_ ^ static_cast<unsigned char>(byte)) * kPrime;
    }
  }
  std::uint64_t Value() const { return hash_; }

 private:
  static constexpr std::uint64_t kPrime = 0x100000001b3;
  std::uint64_t hash_ = 0xcbf29ce484222325;
};

// The digest of a stop-word set: FNV-1a over its words in code-unit order,
// each as UTF-8 followed by a line break.
std::uint64_t StopWordDigest(const StopWordSet& stopWords);
PartialShape ShapeOf(const StopWordSet& stopWords, bool stem);
// How a message names a shape's grouping and its stop words.
std::string GroupingText(const PartialShape& shape);
std::string StopWordsText(const PartialShape& shape);

// Writes the partial table of an unordered block: its names, encodings and
// figures (all but the distinct words, which its list gives), its sentence
// counts when `scan` is given, and the list ForEachListed gives, which must
// be in order of first appearance.
void WritePartial(const Block& block, const PartialShape& shape,
                  const std::optional<textmetrics::ScanCounts>& scan, const Output::HandOn& handOn);

// A partial table that cannot be read: what() names the file, the line and
// the fault.
class PartialTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a partial table holds before its entries.
struct PartialHead {
  PartialShape shape;
  std::vector<std::string> names;
  std::vector<std::string> encodings;
  Figures figures{};  // the distinct words stay 0
  std::optional<textmetrics::ScanCounts> scan;
};

// Takes a run of a table's entries, in order: their words and counts.
// Returns how many it took; fewer than given means that the next word was
// listed before in the same table.
using PartialEntries = std::function<std::size_t(std::span<const std::u16string_view> words,
                                                 std::span<const std::int64_t> counts)>;

// Reads the partial table at `path` ("-": standard input) a line at a time,
// checking each line as it comes and the end line's counts and checksum:
// calls `head` once its head is read, then `entries` for the entries in
// order, a run of them at a time. A fault is reported at the first line
// that holds one. Throws PartialTableError.
void ReadPartial(const std::string& path, const std::function<void(const PartialHead&)>& head,
                 const PartialEntries& entries);

}  // namespace glossomat::cli
