#include "report.h"

#include <utf8cpp/utf8.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

Block HeaderOf(const Report& report) {
  Block block;
  block.names = {report.name};
  block.encodings = {report.encoding};
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    block.figures[i] = FigureValue(kFigureFields[i], report.stats, report.lines);
  }
  block.scan = report.scan;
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
  if (used_ == 0) return;
  handOn_({buffer_.get(), used_});
  used_ = 0;
}

namespace {

// Encodes the units of `text` from `at` on, eight at a time while eight
// are all ASCII or all two-byte (Cyrillic among them); returns where it
// stopped.
[[gnu::always_inline]] inline std::size_t EncodeRuns(std::u16string_view text, std::size_t at,
                                                     char*& out) {
#if defined(__SSE2__)
  // SSE2 compares signed lanes: with the top bit flipped, unsigned order.
  const auto flippedLimit = [](int limit) {
    return _mm_set1_epi16(static_cast<short>(limit ^ 0x8000));
  };
  const __m128i kFlip = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i kAsciiEnd = flippedLimit(0x80);
  const __m128i kTwoByteFirst = flippedLimit(0x7F);
  const __m128i kTwoByteEnd = flippedLimit(0x800);
  for (; at + 8 <= text.size(); at += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i flipped = _mm_xor_si128(units, kFlip);
    if (_mm_movemask_epi8(_mm_cmplt_epi16(flipped, kAsciiEnd)) == 0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
      out += 8;
      continue;
    }
    const __m128i twoBytes = _mm_and_si128(_mm_cmpgt_epi16(flipped, kTwoByteFirst),
                                           _mm_cmplt_epi16(flipped, kTwoByteEnd));
    if (_mm_movemask_epi8(twoBytes) != 0xFFFF) break;
    // Each lane becomes its two bytes in order: the lead 110xxxxx (the top
    // five bits) low, the trail 10xxxxxx (the low six) high.
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0));
    const __m128i trail = _mm_slli_epi16(
        _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(lead, trail));
    out += 16;
  }
#else
  (void)text;
  (void)out;
#endif
  return at;
}

}  // namespace

void Output::AppendUtf8(std::u16string_view text) {
  // A long text in slices that fit the buffer, never between the two
  // units of a surrogate pair; at most three bytes a unit.
  constexpr std::size_t kSliceUnits = kPieceBytes / 3;
  while (text.size() > kSliceUnits) {
    std::size_t slice = kSliceUnits;
    if (text[slice - 1] >= 0xD800 && text[slice - 1] <= 0xDBFF) --slice;
    AppendUtf8(text.substr(0, slice));
    text.remove_prefix(slice);
  }
  char* const begin = Reserve(3 * text.size() + 16);
  char* end = begin;
  for (std::size_t at = 0; at < text.size();) {
    at = EncodeRuns(text, at, end);
    if (at == text.size()) break;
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
  used_ += static_cast<std::size_t>(end - begin);
  if (used_ >= kPieceBytes) Flush();
}

void Output::AppendDecimal(std::int64_t value) {
  char* const begin = Reserve(20);
  const auto [end, error] = std::to_chars(begin, begin + 20, value);
  used_ += static_cast<std::size_t>(end - begin);
  if (used_ >= kPieceBytes) Flush();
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
  if (!block.metrics) {
    out += "word\tcount\n";
    WriteListLines(block, "\t", out);
    return;
  }
  out += "word\tcount\tdensity\n";
  ForEachListed(block, [&](std::u16string_view word, std::int64_t count) {
    out.AppendUtf8(word);
    out += "\t";
    out.AppendDecimal(count);
    out += "\t";
    out += DensityText(count, block);
    out += "\n";
  });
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
