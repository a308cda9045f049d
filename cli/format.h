// The output formats and the names the command line gives them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glossomat::cli {

enum class Format { kText, kJson, kTsv };

struct NamedFormat {
  std::string_view name;
  Format format;
};
// In the order the usage and the messages list them.
inline constexpr std::array<NamedFormat, 3> kNamedFormats = {{
    {"text", Format::kText},
    {"json", Format::kJson},
    {"tsv", Format::kTsv},
}};

std::optional<Format> FormatFromName(std::string_view name);
// The names, for the command line's check of --format.
std::vector<std::string> FormatNames();

}  // namespace glossomat::cli
