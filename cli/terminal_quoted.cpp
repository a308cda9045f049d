#include "terminal_quoted.h"

#include <utf8cpp/utf8.h>

#include <cstdint>

namespace glossomat::cli {
namespace {

constexpr std::uint32_t kDelete = 0x7F;
constexpr std::uint32_t kLastC1Control = 0x9F;  // the C1 controls run from U+0080

bool IsControl(std::uint32_t c) {
  return c < 0x20 || (c >= kDelete && c <= kLastC1Control);
}

// The escape bash's $'...' reads back as `byte`.
void AppendEscaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\a':
      out += "\\a";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\v':
      out += "\\v";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\'':
      out += "\\'";
      return;
    default:
      break;
  }
  if (byte >= 0x20 && byte < 0x7F) {
    out += static_cast<char>(byte);
    return;
  }
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

bool NeedsQuoting(std::string_view name) {
  auto at = name.begin();
  while (at != name.end()) {
    std::uint32_t c = 0;
    if (utf8::internal::validate_next(at, name.end(), c) != utf8::internal::UTF8_OK) return true;
    if (IsControl(c)) return true;
  }
  return false;
}

// Appends the text with its control characters and stray bytes escaped;
// with `inQuotes`, ASCII goes through AppendEscaped too, which escapes the
// quote and the backslash that $'...' would read.
void AppendEscapedText(std::string& out, std::string_view text, bool inQuotes) {
  auto at = text.begin();
  while (at != text.end()) {
    const auto start = at;
    std::uint32_t c = 0;
    if (utf8::internal::validate_next(at, text.end(), c) != utf8::internal::UTF8_OK) {
      at = start + 1;  // a byte that is not UTF-8: shown as its own escape
      AppendEscaped(out, static_cast<unsigned char>(*start));
      continue;
    }
    if (IsControl(c) || (inQuotes && c < 0x80)) {
      for (auto byte = start; byte != at; ++byte) {
        AppendEscaped(out, static_cast<unsigned char>(*byte));
      }
    } else {
      out.append(start, at);
    }
  }
}

}  // namespace

std::string TerminalQuoted(std::string_view name) {
  if (!NeedsQuoting(name)) return std::string(name);
  std::string out = "$'";
  AppendEscapedText(out, name, /*inQuotes=*/true);
  out += '\'';
  return out;
}

std::string WithoutControls(std::string_view message) {
  if (!NeedsQuoting(message)) return std::string(message);
  std::string out;
  AppendEscapedText(out, message, /*inQuotes=*/false);
  return out;
}

}  // namespace glossomat::cli
