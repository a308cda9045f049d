// Any bytes as the contents of a file for glossomat-cli: decoding ends in a
// text or a clean error, the same however the bytes arrive, and a decoded text
// always gives valid UTF-8 output and JSON that reads back.
#include <utf8cpp/utf8.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "decode_text.h"
#include "fuzz_check.h"
#include "glossomat/engine.h"
#include "report.h"

namespace {

struct Decoded {
  std::u16string text;
  std::string error;
};

// Feeds the bytes in chunks of `chunk` bytes (all at once for 0).
Decoded Decode(std::string_view bytes, std::size_t chunk) {
  glossomat::textfile::TextDecoder decoder;
  Decoded result;
  bool ok = true;
  while (ok && !bytes.empty()) {
    const std::size_t size = chunk == 0 ? bytes.size() : std::min(chunk, bytes.size());
    ok = decoder.Feed(bytes.substr(0, size));
    result.text += decoder.Decoded();
    bytes.remove_prefix(size);
  }
  if (ok) {
    ok = decoder.Finish();
    result.text += decoder.Decoded();
  }
  if (!ok) {
    result.error = decoder.Error();
    FUZZ_CHECK(!result.error.empty());
  }
  return result;
}

void CheckReport(const glossomat::cli::Report& report) {
  const std::string text = glossomat::cli::FormatText(report);
  const std::string tsv = glossomat::cli::FormatTsv(report);
  FUZZ_CHECK(utf8::is_valid(text.begin(), text.end()));
  FUZZ_CHECK(utf8::is_valid(tsv.begin(), tsv.end()));
  const std::string json = glossomat::cli::FormatJson(report);
  FUZZ_CHECK(!json.empty() && json.back() == '\n');
  FUZZ_CHECK(json.find('\n') == json.size() - 1);  // one object, one line
  const auto parsed = nlohmann::json::parse(json);
  FUZZ_CHECK(parsed["figures"]["TotalChars"] == report.stats.TotalChars);
  FUZZ_CHECK(parsed["figures"]["Lines"] == report.lines);
  FUZZ_CHECK(parsed["frequency"].size() == report.frequency.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Decoded whole = Decode(bytes, 0);
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}}) {
    const Decoded parts = Decode(bytes, chunk);
    FUZZ_CHECK(parts.error == whole.error);
    if (whole.error.empty()) FUZZ_CHECK(parts.text == whole.text);
  }
  if (!whole.error.empty()) return 0;

  // Every line break came out as CR LF.
  for (std::size_t i = 0; i < whole.text.size(); ++i) {
    if (whole.text[i] == u'\r') FUZZ_CHECK(i + 1 < whole.text.size() && whole.text[i + 1] == u'\n');
    if (whole.text[i] == u'\n') FUZZ_CHECK(i > 0 && whole.text[i - 1] == u'\r');
  }

  glossomat::cli::Report report;
  report.name = "fuzz";
  glossomat::TWordFreqList table;
  glossomat::TextAnalyzer analyzer(table);
  analyzer.Feed(whole.text);
  report.stats = analyzer.Finish();
  report.lines = analyzer.Lines();
  table.OrderByCount([](int) {});
  report.frequency = table.Entries();
  CheckReport(report);
  return 0;
}
