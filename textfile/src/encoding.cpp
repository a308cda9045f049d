/*
 * Translates between Encoding values and their written names, through two constant tables. The
 * canonical table serves both directions by position, while the alias table is consulted only when
 * parsing, so an alias never comes back out as a name.
 */
#include "glossomat/textfile/encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace glossomat::textfile {
namespace {

// The order must match the enumerators' values, since both lookups cast between index and
// Encoding: "koi8-r" at index 5 is read as the enumerator with value 5.
constexpr std::array<std::string_view, 8> kCanonicalNames = {
    "auto", "utf-8", "utf-16le", "utf-16be", "windows-1251", "koi8-r", "ibm866", "windows-1252"};

// The names other programs and users commonly write for the same encodings.
constexpr std::pair<std::string_view, Encoding> kAliases[] = {
    {"utf8", Encoding::kUtf8},
    {"utf16le", Encoding::kUtf16Le},
    {"utf-16-le", Encoding::kUtf16Le},
    {"utf16be", Encoding::kUtf16Be},
    {"utf-16-be", Encoding::kUtf16Be},
    {"cp1251", Encoding::kWindows1251},
    {"windows1251", Encoding::kWindows1251},
    {"win-1251", Encoding::kWindows1251},
    {"win1251", Encoding::kWindows1251},
    {"koi8r", Encoding::kKoi8R},
    {"koi8", Encoding::kKoi8R},
    {"cp866", Encoding::kIbm866},
    {"ibm-866", Encoding::kIbm866},
    {"866", Encoding::kIbm866},
    {"cp1252", Encoding::kWindows1252},
    {"windows1252", Encoding::kWindows1252},
    {"win-1252", Encoding::kWindows1252},
    {"win1252", Encoding::kWindows1252},
};

}  // namespace

std::string_view EncodingName(Encoding encoding) {
  return kCanonicalNames[static_cast<std::size_t>(encoding)];
}

std::optional<Encoding> EncodingFromName(std::string_view name) {
  std::string lower(name);
  // Taking unsigned char keeps bytes above 0x7F from reaching tolower as negative values, which is
  // undefined.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::size_t i = 0; i < kCanonicalNames.size(); ++i) {
    if (lower == kCanonicalNames[i]) return static_cast<Encoding>(i);
  }
  for (const auto& [alias, encoding] : kAliases) {
    if (lower == alias) return encoding;
  }
  // Matches are whole-string, so an empty name or one with surrounding spaces ends here.
  return std::nullopt;
}

// The span views static storage, so it stays valid; "auto" is included.
std::span<const std::string_view> KnownEncodingNames() {
  return kCanonicalNames;
}

}  // namespace glossomat::textfile
