// Any bytes as the contents of a file for glossomat-cli: decoding ends in a
// text or a clean error, the same however the bytes arrive, and a decoded text
// always gives valid UTF-8 output and JSON that reads back. The bytes are
// decoded as detected (the 8-bit encodings among them), and once more, all
// but the first, in the encoding that first byte names. Read as UTF-8, they
// give what Qt's decoder and utf8cpp's validation say they hold.
#include <utf8cpp/utf8.h>

#include <QStringDecoder>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "glossomat/engine/engine.h"
#include "glossomat/textfile/decode_error.h"
#include "glossomat/textfile/encoding.h"
#include "glossomat/textfile/text_decoder.h"
#include "write.h"

namespace {

using glossomat::textfile::Encoding;

struct Decoded {
  std::u16string text;
  std::string error;
  Encoding encoding = Encoding::kAuto;
};

// Feeds the bytes in chunks of `chunk` bytes (all at once for 0).
Decoded Decode(std::string_view bytes, std::size_t chunk, Encoding forced) {
  glossomat::textfile::TextDecoder decoder(forced);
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
    // The facts behind the message say the same.
    FUZZ_CHECK(result.error == glossomat::textfile::EnglishMessage(decoder.Problem()));
  }
  result.encoding = decoder.encoding();
  FUZZ_CHECK(!ok || result.encoding != Encoding::kAuto);
  FUZZ_CHECK(forced == Encoding::kAuto || result.encoding == forced);
  return result;
}

void CheckReport(const glossomat::cli::Report& report) {
  const std::string text = glossomat::cli::Formatted(glossomat::cli::Format::kText, report);
  const std::string tsv = glossomat::cli::Formatted(glossomat::cli::Format::kTsv, report);
  FUZZ_CHECK(utf8::is_valid(text.begin(), text.end()));
  FUZZ_CHECK(utf8::is_valid(tsv.begin(), tsv.end()));
  const std::string json = glossomat::cli::Formatted(glossomat::cli::Format::kJson, report);
  FUZZ_CHECK(!json.empty() && json.back() == '\n');
  FUZZ_CHECK(json.find('\n') == json.size() - 1);  // one object, one line
  const auto parsed = nlohmann::json::parse(json);
  FUZZ_CHECK(parsed["figures"]["TotalChars"] == report.stats.TotalChars);
  FUZZ_CHECK(parsed["figures"]["Lines"] == report.lines);
  FUZZ_CHECK(parsed["encoding"] == report.encoding);
  FUZZ_CHECK(parsed["frequency"].size() == report.frequency.size());
}

// Decodes the bytes whole and in small chunks, checks that both agree and
// that the text is the editor's, and analyses it.
void CheckDecoding(std::string_view bytes, Encoding forced) {
  const Decoded whole = Decode(bytes, 0, forced);
  // Short inputs in every small chunk size; long ones as the readers cut
  // them (128 KiB, 64 KiB for 8-bit text) and across those bounds.
  constexpr std::size_t kShortChunks[] = {1, 2, 3, 5};
  constexpr std::size_t kLongChunks[] = {4093, 64 * 1024, 64 * 1024 + 1, 128 * 1024};
  const bool isShort = bytes.size() <= 4096;
  for (const std::size_t chunk : isShort ? std::span<const std::size_t>(kShortChunks)
                                         : std::span<const std::size_t>(kLongChunks)) {
    const Decoded parts = Decode(bytes, chunk, forced);
    FUZZ_CHECK(parts.error == whole.error);
    if (whole.error.empty()) {
      FUZZ_CHECK(parts.text == whole.text);
      FUZZ_CHECK(parts.encoding == whole.encoding);
    }
  }
  if (!whole.error.empty()) return;

  // Every line break came out as CR LF.
  for (std::size_t i = 0; i < whole.text.size(); ++i) {
    if (whole.text[i] == u'\r') FUZZ_CHECK(i + 1 < whole.text.size() && whole.text[i + 1] == u'\n');
    if (whole.text[i] == u'\n') FUZZ_CHECK(i > 0 && whole.text[i - 1] == u'\r');
  }
  // Text read in an 8-bit encoding holds no controls but tab, LF, VT, FF, CR.
  if (glossomat::textfile::IsLegacy(whole.encoding)) {
    for (const char16_t unit : whole.text) {
      FUZZ_CHECK(unit >= 0xA0 || (unit >= 0x20 && unit < 0x80) || (unit >= u'\t' && unit <= u'\r'));
    }
  }

  glossomat::cli::Report report;
  report.name = "fuzz";
  report.encoding = glossomat::textfile::EncodingName(whole.encoding);
  glossomat::TWordFreqList table;
  glossomat::TextAnalyzer analyzer(table);
  analyzer.Feed(whole.text);
  report.stats = analyzer.Finish();
  report.lines = analyzer.Lines();
  table.OrderByCount([](int) {});
  report.frequency = table.Entries();
  CheckReport(report);
}

// The bytes read as UTF-8 by the decoder against Qt's decoding of them with
// the line breaks made CR LF, or against the offset where utf8cpp finds them
// invalid.
void CheckUtf8AgainstReference(std::string_view bytes) {
  const Decoded decoded = Decode(bytes, 0, Encoding::kUtf8);
  const std::size_t bom = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  const std::string_view text = bytes.substr(bom);
  const auto invalid = utf8::find_invalid(text.begin(), text.end());
  if (invalid != text.end()) {
    const std::string expected = glossomat::textfile::InvalidUtf8Message(
        bom + static_cast<std::size_t>(invalid - text.begin()));
    FUZZ_CHECK(decoded.error.starts_with(expected));
    FUZZ_CHECK(decoded.error.size() == expected.size() || decoded.error[expected.size()] == ' ');
    return;
  }
  FUZZ_CHECK(decoded.error.empty());
  QStringDecoder qt(QStringDecoder::Utf8,
                    QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  const QString units = qt.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  FUZZ_CHECK(!qt.hasError());
  std::u16string expected;
  for (qsizetype i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i].unicode();
    if (unit == u'\n' && i > 0 && units[i - 1] == u'\r') continue;
    expected += unit == u'\r' || unit == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, unit);
  }
  FUZZ_CHECK(decoded.text == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckDecoding(bytes, Encoding::kAuto);
  CheckUtf8AgainstReference(bytes);
  if (!bytes.empty()) {
    const auto names = glossomat::textfile::KnownEncodingNames();
    const auto forced = glossomat::textfile::EncodingFromName(names[data[0] % names.size()]);
    CheckDecoding(bytes.substr(1), *forced);
  }
  return 0;
}
