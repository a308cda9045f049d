#include "report.h"

#include <utf8cpp/utf8.h>
#include <nlohmann/json.hpp>

#include "metrics_output.h"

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

Block BlockOf(const Report& report) {
  Block block;
  block.names = {report.name};
  block.encodings = {report.encoding};
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    block.figures[i] = FigureValue(kFigureFields[i], report.stats, report.lines);
  }
  block.scan = report.scan;
  block.frequency.reserve(report.frequency.size());
  for (const auto& entry : report.frequency) {
    block.frequency.push_back({std::u16string(entry.word), entry.count});
  }
  return block;
}

void Output::Flush() {
  if (pending_.empty()) return;
  handOn_(pending_);
  pending_.clear();
}

namespace {

// One line per entry: the word, the separator, the count.
void WriteListLines(const Block& block, std::string_view separator, Output& out) {
  for (const CountedWord& entry : block.frequency) {
    out += Utf8Of(entry.word);
    out += separator;
    out += std::to_string(entry.count);
    out += "\n";
  }
}

}  // namespace

void WriteText(const Block& block, Output& out) {
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    out += Utf8Of(kFigureFields[i].prefix);
    out += std::to_string(block.figures[i]);
    out += "\n";
  }
  if (block.metrics) WriteMetricLines(*block.metrics, out);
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
  if (block.metrics) {
    out += ",\"metrics\":";
    out += MetricsJson(*block.metrics);
  }
  out += ",\"frequency\":[";
  bool first = true;
  for (const CountedWord& entry : block.frequency) {
    if (!first) out += ",";
    first = false;
    out += "[";
    out += dump(Utf8Of(entry.word));
    out += ",";
    out += std::to_string(entry.count);
    out += "]";
  }
  out += "]}\n";
}

void WriteTsv(const Block& block, Output& out) {
  if (!block.metrics) {
    out += "word\tcount\n";
    WriteListLines(block, "\t", out);
    return;
  }
  out += "word\tcount\tdensity\n";
  for (const CountedWord& entry : block.frequency) {
    out += Utf8Of(entry.word);
    out += "\t";
    out += std::to_string(entry.count);
    out += "\t";
    out += DensityText(entry.count, block);
    out += "\n";
  }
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
