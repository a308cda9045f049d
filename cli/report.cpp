#include "report.h"

#include <utf8cpp/utf8.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace glossomat::cli {

namespace {

// The code point that starts at text[at], moving `at` past it. Words hold no
// surrogates; a lone one becomes "?", as in the window's copies, which Qt
// encodes.
char32_t NextCodePoint(std::u16string_view text, std::size_t& at) {
  const char32_t unit = text[at++];
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (unit <= 0xDBFF && at < text.size() && text[at] >= 0xDC00 && text[at] <= 0xDFFF) {
    return 0x10000 + ((unit - 0xD800) << 10) + (text[at++] - 0xDC00u);
  }
  return U'?';
}

std::size_t Utf8Length(char32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

}  // namespace

std::string Utf8Of(std::u16string_view text) {
  // Into a string of its exact length, measured first.
  std::size_t bytes = 0;
  for (std::size_t at = 0; at < text.size();) bytes += Utf8Length(NextCodePoint(text, at));
  std::string out(bytes, '\0');
  char* end = out.data();
  for (std::size_t at = 0; at < text.size();) {
    end = utf8::unchecked::append(NextCodePoint(text, at), end);
  }
  return out;
}

namespace {

Block HeaderOf(const Report& report) {
  Block block;
  block.names = {report.name};
  block.encodings = {report.encoding};
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    block.figures[i] = FigureValue(kFigureFields[i], report.stats, report.lines);
  }
  return block;
}

}  // namespace

Block BlockOf(const Report& report) {
  Block block = HeaderOf(report);
  ForEachReported(report, [&block](std::u16string_view word, std::int32_t count) {
    block.frequency.push_back({std::u16string(word), count});
  });
  return block;
}

Block BlockOf(Report&& report) {
  if (!report.frequency.empty()) return BlockOf(static_cast<const Report&>(report));
  Block block = HeaderOf(report);
  block.tableShown = static_cast<std::size_t>(report.table.Count());
  block.table = std::move(report.table);
  return block;
}

void Output::Flush() {
  if (pending_.empty()) return;
  handOn_(pending_);
  pending_.clear();
}

void Output::AppendUtf8(std::u16string_view text) {
  // At most three bytes a code unit; a pair of surrogates makes four of two.
  const std::size_t start = pending_.size();
  pending_.resize(start + 3 * text.size());
  char* const begin = pending_.data() + start;
  char* end = begin;
  for (std::size_t at = 0; at < text.size();) {
    const char16_t unit = text[at];
    if (unit < 0x80) {
      *end++ = static_cast<char>(unit);
      ++at;
    } else if (unit < 0x800) {
      *end++ = static_cast<char>(0xC0 | (unit >> 6));
      *end++ = static_cast<char>(0x80 | (unit & 0x3F));
      ++at;
    } else {
      end = utf8::unchecked::append(NextCodePoint(text, at), end);
    }
  }
  pending_.resize(start + static_cast<std::size_t>(end - begin));
  if (pending_.size() >= kPieceBytes) Flush();
}

void Output::AppendDecimal(std::int64_t value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  pending_.append(digits, end);
  if (pending_.size() >= kPieceBytes) Flush();
}

namespace {

// One line per entry: the word, the separator, the count.
void WriteListLines(const Block& block, std::string_view separator, Output& out) {
  ForEachListed(block, [&](std::u16string_view word, std::int64_t count) {
    out.AppendUtf8(word);
    out += separator;
    out.AppendDecimal(count);
    out += "\n";
  });
}

}  // namespace

void WriteText(const Block& block, Output& out) {
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    out += Utf8Of(kFigureFields[i].prefix);
    out += std::to_string(block.figures[i]);
    out += "\n";
  }
  out += "\n";
  WriteListLines(block, " - ", out);
}

void WriteJson(const Block& block, Output& out) {
  // File names need not be UTF-8; the dump replaces what is not.
  const auto dump = [](const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  nlohmann::ordered_json figures = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    figures[std::string(kFigureFields[i].key)] = block.figures[i];
  }
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  if (block.isTotal) {
    object["files"] = block.names;
    object["encodings"] = block.encodings;
  } else {
    object["file"] = block.names.empty() ? std::string() : block.names.front();
    object["encoding"] = block.encodings.empty() ? std::string() : block.encodings.front();
  }
  object["figures"] = std::move(figures);
  // The list comes last and is written an entry at a time, as the whole
  // object would dump it, rather than built as one JSON value.
  std::string head = dump(object);
  head.pop_back();  // the closing brace
  out += head;
  out += ",\"frequency\":[";
  bool first = true;
  ForEachListed(block, [&](std::u16string_view word, std::int64_t count) {
    out += first ? "[" : ",[";
    first = false;
    // A word is letters from U+0041 up, so of what JSON escapes it can only
    // hold a backslash; a word that needs escaping goes through the dump.
    const bool plain = std::all_of(word.begin(), word.end(), [](char16_t unit) {
      return unit >= 0x20 && unit != u'"' && unit != u'\\';
    });
    if (plain) {
      out += "\"";
      out.AppendUtf8(word);
      out += "\"";
    } else {
      out += dump(Utf8Of(word));
    }
    out += ",";
    out.AppendDecimal(count);
    out += "]";
  });
  out += "]}\n";
}

void WriteTsv(const Block& block, Output& out) {
  out += "word\tcount\n";
  WriteListLines(block, "\t", out);
}

namespace {

std::string Whole(void (*write)(const Block&, Output&), const Block& block) {
  std::string whole;
  {
    Output out([&whole](std::string_view bytes) { whole += bytes; });
    write(block, out);
  }
  return whole;
}

}  // namespace

std::string FormatText(const Block& block) {
  return Whole(WriteText, block);
}

std::string FormatJson(const Block& block) {
  return Whole(WriteJson, block);
}

std::string FormatTsv(const Block& block) {
  return Whole(WriteTsv, block);
}

std::string FormatText(const Report& report) {
  return FormatText(BlockOf(report));
}

std::string FormatJson(const Report& report) {
  return FormatJson(BlockOf(report));
}

std::string FormatTsv(const Report& report) {
  return FormatTsv(BlockOf(report));
}

}  // namespace glossomat::cli
