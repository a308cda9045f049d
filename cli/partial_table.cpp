/*
 * Writes a block as a table of text lines and reads such a table back, checking it as it goes.
 * Both directions follow one order: magic and version, grouping, stop words, inputs, figures,
 * optional scan counts, entries, and an end line with totals and a checksum. LineSource supplies
 * numbered lines and the running hash, and PartialReader parses them. The caller receives the head
 * first and then the entries in runs, before the end line has been checked, so what it took counts
 * only once ReadPartial returns without throwing.
 */
#include "partial_table.h"

#include <fcntl.h>
#include <unistd.h>
#include <utf8cpp/utf8.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>

#include "terminal_quoted.h"
#include "utf8_of.h"

namespace glossomat::cli {
namespace {

// The sentence counts --metrics needs, by the names the table gives them.
struct ScanField {
  std::string_view key;
  std::int64_t textmetrics::ScanCounts::*field;
};
// Writer and reader both walk this array, so its keys and their order are part of the format:
// after a change here, tables written earlier with scan lines no longer read.
constexpr std::array<ScanField, 7> kScanFields = {{
    {"SentencesRussian", &textmetrics::ScanCounts::sentencesRussian},
    {"SentencesEnglish", &textmetrics::ScanCounts::sentencesEnglish},
    {"Syllables", &textmetrics::ScanCounts::syllables},
    {"Words", &textmetrics::ScanCounts::words},
    {"EditorChars", &textmetrics::ScanCounts::editorChars},
    {"EditorCharsWithoutSpaces", &textmetrics::ScanCounts::editorCharsWithoutSpaces},
    {"Paragraphs", &textmetrics::ScanCounts::paragraphs},
}};

// Fills the digits from the last to the first, four bits each, keeping leading zeros: 0x1F gives
// "000000000000001f". Hex16Of accepts just this form, sixteen lower-case digits.
std::string Hex16(std::uint64_t value) {
  std::array<char, 16> digits{};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    digits[digits.size() - 1 - i] = "0123456789abcdef"[(value >> (4 * i)) & 0xF];
  }
  return {digits.data(), digits.size()};
}

// A name or an encoding as one field: the bytes that would end or split the
// field (controls, space, DEL) and "%" itself become %XX.
std::string Escaped(std::string_view text) {
  // "a b%" becomes "a%20b%25". Bytes from 0x80 up pass unchanged, so a UTF-8 name stays readable
  // in the table.
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || byte == '%') {
      escaped += '%';
      escaped += "0123456789ABCDEF"[byte >> 4];
      escaped += "0123456789ABCDEF"[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Lines from a file descriptor, read a megabyte at a time, each with its
// number, so that a table is never held whole. The checksum covers every
// line handed out before the current one.
class LineSource {
 public:
  // The descriptor is borrowed: it is not closed here, and ReadPartial keeps it open for as long
  // as the source is in use.
  LineSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
  }

  // The next line without its line break, or nothing at the end of the
  // input. A last line with no line break is a table cut short.
  std::optional<std::string_view> Next() {
    // Saved before the new line is hashed. The end line carries a checksum of what precedes it, so
    // it must not count itself.
    hashBefore_ = hash_;
    long_.clear();
    for (;;) {
      const char* const start = buffer_.get() + at_;
      const auto* const end = static_cast<const char*>(std::memchr(start, '\n', filled_ - at_));
      if (end != nullptr) {
        const auto length = static_cast<std::size_t>(end - start);
        at_ += length + 1;
        ++line_;
        // The view points into the buffer, or into long_ for a line that crossed a refill. Either
        // is overwritten by later calls, so a caller must copy what it keeps before asking for the
        // next line.
        std::string_view line(start, length);
        if (!long_.empty()) {
          long_.append(line);
          line = long_;
        }
        hash_.Update(line);
        hash_.Update("\n");
        return line;
      }
      // The unfinished line is saved before the refill overwrites the buffer. The length check
      // bounds how much an input without line breaks can pile up.
      long_.append(start, filled_ - at_);
      if (long_.size() > kMostLineBytes) Fail(line_ + 1, "the line is longer than any word");
      at_ = filled_ = 0;
      const ssize_t got = ReadSome();
      // At the end of the input an empty long_ means that the last line was complete. Anything
      // held there is a line without its break.
      if (got == 0) {
        if (long_.empty()) return std::nullopt;
        Fail(line_ + 1, "the line has no line break: the table is cut short");
      }
      filled_ = static_cast<std::size_t>(got);
    }
  }

  // Counted from 1, and 0 before the first line. It is the number of the line last handed out, so
  // a line that is missing is reported at this plus one.
  std::size_t LineNumber() const { return line_; }
  // The checksum of every line before the last one Next gave.
  std::uint64_t HashBefore() const { return hashBefore_.Value(); }

  [[noreturn]] void Fail(std::size_t line, const std::string& reason) const {
    throw PartialTableError(TerminalQuoted(name_) + ": line " + std::to_string(line) + ": " +
                            reason);
  }
  [[noreturn]] void Fail(const std::string& reason) const { Fail(line_, reason); }

 private:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
  // A word no longer than a text of the longest length, in UTF-8, and room.
  static constexpr std::size_t kMostLineBytes = std::size_t{1} << 33;

  // A read interrupted by a signal is tried again. A short read needs no care, since Next keeps
  // reading until it finds a line break.
  ssize_t ReadSome() {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_.get(), kBufferBytes);
      if (got >= 0) return got;
      if (errno != EINTR) {
        throw PartialTableError(TerminalQuoted(name_) + ": " + std::strerror(errno));
      }
    }
  }

  int fd_;
  std::string name_;
  std::unique_ptr<char[]> buffer_;
  std::size_t at_ = 0, filled_ = 0;
  std::size_t line_ = 0;
  std::string long_;  // a line that runs past the buffer's end
  Fnv1a64 hash_, hashBefore_;
};

// The line's first field and the rest after one space.
std::pair<std::string_view, std::string_view> Split(std::string_view line) {
  // With no space the whole text is the first field and the rest is empty. Just one space is
  // consumed, so in "3  x" the second field comes out empty and CountOf refuses it.
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

// A count as the table writes it: decimal digits only, within int64.
std::optional<std::int64_t> CountOf(std::string_view text) {
  // The largest int64 has 19 digits, so longer texts are refused at once. Nineteen nines pass this
  // test but overflow in from_chars, which reports it. Signs are refused; zero and leading zeros
  // are accepted.
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> Hex16Of(std::string_view text) {
  // Sixteen hex digits fill exactly 64 bits, so after this check the conversion below can neither
  // stop early nor overflow.
  if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != text.npos) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return value;
}

// Undoes Escaped, giving nothing for a malformed field: a raw space or control, which Escaped
// would have encoded, or a "%" without two hex digits after it.
std::optional<std::string> UnescapedOf(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto byte = static_cast<unsigned char>(field[i]);
    if (byte <= 0x20 || byte == 0x7F) return std::nullopt;
    if (byte != '%') {
      text += field[i];
      continue;
    }
    unsigned value = 0;
    // Both digits must lie inside the field. In "a%20" the "%" is at 1 and 1 + 2 is below the size
    // 4; in "a%2" it equals the size 3 and is refused.
    if (i + 2 >= field.size()) return std::nullopt;
    const auto [end, error] =
        std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16);
    // from_chars stops at the first character that is no hex digit, so "%4g" parses as 4 but ends
    // one short.
    if (error != std::errc() || end != field.data() + i + 3) return std::nullopt;
    text += static_cast<char>(value);
    // Passes the two digits; the loop's own step passes the "%".
    i += 2;
  }
  return text;
}

// Reads a whole table from the source (see ReadPartial).
class PartialReader {
 public:
  explicit PartialReader(LineSource& source) : source_(source) {}

  // Works one line ahead: `line` is the next line not yet used, so each section can tell from it
  // whether it goes on or the following one begins.
  void Read(const std::function<void(const PartialHead&)>& head, const PartialEntries& entries) {
    ReadMagic();
    ReadShape();
    std::string_view line = Expect("the inputs or figures");
    while (line.starts_with("input ")) {
      ReadInput(line);
      line = Expect("the figures");
    }
    for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
      // WritePartial leaves this figure out as well. Texts share words, so distinct-word counts of
      // several tables could not simply be added up.
      if (i == kDistinctWordsFigure) continue;
      head_.figures[i] = Field(line, "figure", kFigureFields[i].key);
      line = Expect("the entries and the end line");
    }
    // The scan section is there whole or not at all: one "scan " line commits the table to every
    // field, in the order of kScanFields.
    if (line.starts_with("scan ")) {
      head_.scan.emplace();
      for (const ScanField& field : kScanFields) {
        (*head_.scan).*field.field = Field(line, "scan", field.key);
        line = Expect("the entries and the end line");
      }
    }
    // Handed over before any entry is, so a caller that rejects the head by throwing stops the
    // read here.
    head(head_);
    std::int64_t read = 0, sum = 0, lastFirst = 0;
    Run run(entries, source_);
    try {
      while (!line.starts_with("end ")) {
        line = ReadEntry(line, run, sum, lastFirst);
        ++read;
      }
      // The last run is usually not full, so Add has not handed it on.
      run.Hand();
    } catch (const PartialTableError&) {
      run.Hand();  // a word listed twice on a line before is the first fault
      throw;
    }
    ReadEnd(line, read, sum);
    // Comes after ReadEnd, because reading on would move the saved checksum past the end line and
    // could overwrite the line's text. Even a blank line here is refused.
    if (source_.Next()) source_.Fail("text after the end line");
  }

 private:
  // Entries read, handed on a run at a time; the lines they came from, so
  // that a word listed twice is reported at its line.
  class Run {
   public:
    Run(const PartialEntries& take, LineSource& source) : take_(take), source_(source) {}

    std::u16string& Text() { return text_; }
    void Add(std::size_t start, std::int64_t count, std::size_t line) {
      // An offset into text_, not a view: the string may move as later words are appended, so
      // views are made in Hand, when the run's text is complete.
      starts_.push_back(start);
      counts_.push_back(count);
      lines_.push_back(line);
      if (counts_.size() == kRun) Hand();
    }
    void Hand() {
      if (counts_.empty()) return;
      words_.clear();
      // The end of the text closes the last word, so each length is a difference of neighbours:
      // "ab" and "cde" give 0, 2, 5 and the lengths 2 and 3.
      starts_.push_back(text_.size());
      for (std::size_t i = 0; i + 1 < starts_.size(); ++i) {
        words_.emplace_back(text_.data() + starts_[i], starts_[i + 1] - starts_[i]);
      }
      // The callback returns how many words it took. Fewer than given means that it stopped at a
      // repeat, whose index is that number.
      const std::size_t taken = take_(words_, counts_);
      if (taken < counts_.size()) {
        const std::size_t line = lines_[taken];
        // Cleared before the throw, so that Read's handler does not hand the same run on again.
        // The line number is copied out first, as this empties lines_ too.
        Clear();
        source_.Fail(line, "the word is listed a second time");
      }
      Clear();
    }

   private:
    static constexpr std::size_t kRun = 256;
    void Clear() {
      text_.clear();
      starts_.clear();
      counts_.clear();
      lines_.clear();
    }
    const PartialEntries& take_;
    LineSource& source_;
    std::u16string text_;
    std::vector<std::size_t> starts_, lines_;
    std::vector<std::int64_t> counts_;
    std::vector<std::u16string_view> words_;
  };

  // Checks one entry line and adds it to the run; the next line.
  std::string_view ReadEntry(std::string_view line, Run& run, std::int64_t& sum,
                             std::int64_t& lastFirst) {
    const auto [countText, rest] = Split(line);
    const auto [firstText, wordText] = Split(rest);
    const std::optional<std::int64_t> count = CountOf(countText);
    const std::optional<std::int64_t> first = CountOf(firstText);
    // A zero count is refused here. A zero FIRST gets past this test but fails the next one, since
    // lastFirst starts at 0.
    if (!count || !first || *count == 0) {
      source_.Fail("not an entry (\"COUNT FIRST WORD\", COUNT and FIRST from 1)");
    }
    // Positions must rise strictly but may leave gaps: 1, 3, 7 is accepted, 1, 3, 3 is not.
    if (*first <= lastFirst) {
      source_.Fail(
          "the entry's first position is not past the one before: entries come "
          "in order of first appearance");
    }
    if (__builtin_add_overflow(sum, *count, &sum)) source_.Fail("the counts pass 2^63 - 1");
    // The word is appended at this offset. WordOf checks the text before it appends, so a refused
    // word leaves nothing behind that would lengthen the one before it in the run.
    const std::size_t start = run.Text().size();
    WordOf(wordText, run.Text());
    // Must precede Expect, which moves the line number on and may overwrite the text that the
    // fields above point into.
    run.Add(start, *count, source_.LineNumber());
    lastFirst = *first;
    return Expect("the end line");
  }

  // Gives the next line where the format requires one, and reports an early end at the line that
  // should have followed.
  std::string_view Expect(const char* what) {
    const std::optional<std::string_view> line = source_.Next();
    if (!line) {
      source_.Fail(source_.LineNumber() + 1,
                   std::string("the table ends before ") + what + ": it is cut short");
    }
    return *line;
  }

  void ReadMagic() {
    const std::optional<std::string_view> line = source_.Next();
    if (!line) source_.Fail(1, "empty: not a partial table");
    const auto [magic, version] = Split(*line);
    if (magic != kPartialMagic) {
      source_.Fail("not a partial table (it starts with \"" + std::string(kPartialMagic) + " " +
                   std::to_string(kPartialVersion) + "\")");
    }
    const std::optional<std::int64_t> number = CountOf(version);
    // An empty optional compares unequal to any number, so a version that is missing or not a
    // number is refused here too.
    if (number != kPartialVersion) {
      source_.Fail("version " + TerminalQuoted(std::string(version)) +
                   " of the partial table format is not known here (this program reads "
                   "version " +
                   std::to_string(kPartialVersion) + ")");
    }
  }

  void ReadShape() {
    std::string_view line = Expect("the grouping");
    if (line == "grouping words") {
      head_.shape.stem = false;
    } else if (line == "grouping stem") {
      head_.shape.stem = true;
    } else {
      source_.Fail("expected \"grouping words\" or \"grouping stem\"");
    }
    line = Expect("the stop words");
    // Both fields are read strictly, so a missing one shows as an empty text that CountOf or
    // Hex16Of refuses.
    const auto [key, rest] = Split(line);
    const auto [countText, digestText] = Split(rest);
    const std::optional<std::int64_t> count = CountOf(countText);
    const std::optional<std::uint64_t> digest = Hex16Of(digestText);
    if (key != "stop-words" || !count || !digest) {
      source_.Fail("expected \"stop-words COUNT DIGEST\" (DIGEST: 16 hex digits)");
    }
    head_.shape.stopWordCount = static_cast<std::size_t>(*count);
    head_.shape.stopWordDigest = *digest;
  }

  void ReadInput(std::string_view line) {
    // The inner Split drops the word "input". The name is whatever follows the encoding; a raw
    // space inside it makes UnescapedOf fail.
    const auto [encodingText, nameText] = Split(Split(line).second);
    const std::optional<std::string> encoding = UnescapedOf(encodingText);
    const std::optional<std::string> name = UnescapedOf(nameText);
    if (!encoding || !name || encoding->empty() || name->empty()) {
      source_.Fail("expected \"input ENCODING NAME\", each with %XX for its spaces and controls");
    }
    // Names and encodings grow together, so an index means the same input in both, as WritePartial
    // expects of a block.
    head_.names.push_back(*name);
    head_.encodings.push_back(*encoding);
  }

  // The value of a "KIND KEY VALUE" line.
  std::int64_t Field(std::string_view line, std::string_view kind, std::string_view key) {
    // Kind and key must both match what the caller expects at this place, which fixes the order of
    // the lines. A value of zero is valid.
    const auto [kindText, rest] = Split(line);
    const auto [keyText, valueText] = Split(rest);
    const std::optional<std::int64_t> value = CountOf(valueText);
    if (kindText != kind || keyText != key || !value) {
      source_.Fail("expected \"" + std::string(kind) + " " + std::string(key) + " COUNT\"");
    }
    return *value;
  }

  void WordOf(std::string_view text, std::u16string& word) {
    // In UTF-8 the bytes of a multi-byte character are all 0x80 or above, so testing single bytes
    // cannot hit the middle of one. Only ASCII spaces and controls are refused.
    const bool plain = !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte <= 0x20 || byte == 0x7F;
    });
    if (!plain || utf8::find_invalid(text.begin(), text.end()) != text.end()) {
      source_.Fail("the entry's word is empty, holds a space or control, or is not UTF-8");
    }
    // The unchecked conversion relies on the validity test above. It appends to `word`, which
    // already holds the run's earlier words.
    utf8::unchecked::utf8to16(text.begin(), text.end(), std::back_inserter(word));
  }

  void ReadEnd(std::string_view line, std::int64_t entries, std::int64_t sum) {
    const auto [entriesText, rest] = Split(Split(line).second);
    const auto [sumText, digestText] = Split(rest);
    const std::optional<std::int64_t> endEntries = CountOf(entriesText);
    const std::optional<std::int64_t> endSum = CountOf(sumText);
    const std::optional<std::uint64_t> digest = Hex16Of(digestText);
    if (!endEntries || !endSum || !digest) {
      source_.Fail("expected \"end ENTRIES SUM CHECKSUM\"");
    }
    // Compared before the checksum, so that missing or extra entries are reported with their
    // numbers and not just as a mismatch.
    if (*endEntries != entries || *endSum != sum) {
      source_.Fail("the end line gives " + std::to_string(*endEntries) + " entries counting " +
                   std::to_string(*endSum) + " words, the table holds " + std::to_string(entries) +
                   " counting " + std::to_string(sum));
    }
    if (*digest != source_.HashBefore()) {
      source_.Fail("the checksum does not match: the table was changed or damaged");
    }
  }

  LineSource& source_;
  PartialHead head_;
};

}  // namespace

std::uint64_t StopWordDigest(const StopWordSet& stopWords) {
  Fnv1a64 hash;
  // Sorted order makes the digest independent of how the set was filled. The line break after each
  // word keeps "ab", "c" apart from "a", "bc".
  for (const std::u16string_view word : stopWords.SortedWords()) {
    hash.Update(Utf8Of(word));
    hash.Update("\n");
  }
  return hash.Value();
}

PartialShape ShapeOf(const StopWordSet& stopWords, bool stem) {
  return {stem, stopWords.Size(), StopWordDigest(stopWords)};
}

std::string GroupingText(const PartialShape& shape) {
  return shape.stem ? "word forms grouped by stem (--stem)" : "words not grouped";
}

std::string StopWordsText(const PartialShape& shape) {
  return std::to_string(shape.stopWordCount) + " stop words, digest " + Hex16(shape.stopWordDigest);
}

void WritePartial(const Block& block, const PartialShape& shape,
                  const std::optional<textmetrics::ScanCounts>& scan,
                  const Output::HandOn& handOn) {
  // The hash and its flag are declared before `out`, because the destructor of `out` flushes
  // through the lambda that refers to them. Bytes are hashed as they leave the buffer, not as they
  // are appended.
  Fnv1a64 hash;
  bool hashing = true;
  Output out([&](std::string_view bytes) {
    if (hashing) hash.Update(bytes);
    handOn(bytes);
  });
  out += std::string(kPartialMagic) + " " + std::to_string(kPartialVersion) + "\n";
  out += shape.stem ? "grouping stem\n" : "grouping words\n";
  out += "stop-words " + std::to_string(shape.stopWordCount) + " " + Hex16(shape.stopWordDigest) +
         "\n";
  for (std::size_t i = 0; i < block.names.size(); ++i) {
    out += "input " + Escaped(block.encodings[i]) + " " + Escaped(block.names[i]) + "\n";
  }
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    if (i == kDistinctWordsFigure) continue;
    out += "figure " + std::string(kFigureFields[i].key) + " " + std::to_string(block.figures[i]) +
           "\n";
  }
  if (scan) {
    for (const ScanField& field : kScanFields) {
      out += "scan " + std::string(field.key) + " " + std::to_string((*scan).*field.field) + "\n";
    }
  }
  std::int64_t entries = 0, sum = 0;
  // FIRST is a running number from 1 in listing order, so the block must still list its words by
  // first appearance, not by count.
  ForEachListed(block, [&](std::u16string_view word, std::int64_t count) {
    out.AppendDecimal(count);
    out += " ";
    out.AppendDecimal(++entries);
    out += " ";
    out.AppendUtf8(word);
    out += "\n";
    sum += count;
  });
  // Without this flush the hash would miss the bytes still in the buffer. Hashing is then switched
  // off, so that the end line stays out of its own checksum.
  out.Flush();
  hashing = false;
  out += "end " + std::to_string(entries) + " " + std::to_string(sum) + " " + Hex16(hash.Value()) +
         "\n";
  // Flushed here and not left to the destructor, from which an exception thrown by handOn would
  // end the program instead of reaching the caller.
  out.Flush();
}

void ReadPartial(const std::string& path, const std::function<void(const PartialHead&)>& head,
                 const PartialEntries& entries) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw PartialTableError(TerminalQuoted(path) + ": " + std::strerror(errno));
  // Closes the file on return and when the reader or a callback throws. Standard input, given as
  // "-", is not opened here and so stays open.
  struct Closer {
    int fd;
    bool standardInput;
    ~Closer() {
      if (!standardInput) ::close(fd);
    }
  } closer{fd, standardInput};
  LineSource source(fd, path);
  PartialReader(source).Read(head, entries);
}

}  // namespace glossomat::cli
