// The encodings a text file may be read in, and their names on the command
// line and in reports.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace glossomat::textfile {

enum class Encoding {
  kAuto,
  kUtf8,
  kUtf16Le,
  kUtf16Be,
  kWindows1251,
  kKoi8R,
  kIbm866,
  kWindows1252
};

// Canonical lower-case name: "utf-8", "utf-16le", "utf-16be", "windows-1251",
// "koi8-r", "ibm866", "windows-1252" ("auto" for kAuto).
std::string_view EncodingName(Encoding encoding);
// Canonical names and the usual aliases, in any case; nullopt for an unknown
// name. "latin1" is unknown: ISO 8859-1 differs from windows-1252 in 0x80-0x9F.
std::optional<Encoding> EncodingFromName(std::string_view name);
// All canonical names, for error messages and --help.
std::span<const std::string_view> KnownEncodingNames();

// True for the four 8-bit encodings that need detection.
constexpr bool IsLegacy(Encoding encoding) {
  return encoding == Encoding::kWindows1251 || encoding == Encoding::kKoi8R ||
         encoding == Encoding::kIbm866 || encoding == Encoding::kWindows1252;
}

}  // namespace glossomat::textfile
