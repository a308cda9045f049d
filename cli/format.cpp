/*
 * Both functions read kNamedFormats, so a format added there is accepted and listed alike.
 */
#include "format.h"

#include <iterator>

namespace glossomat::cli {

std::optional<Format> FormatFromName(std::string_view name) {
  for (const NamedFormat& named : kNamedFormats) {
    // The match is exact: "json" is found, "JSON" gives nullopt.
    if (named.name == name) return named.format;
  }
  return std::nullopt;
}

std::vector<std::string> FormatNames() {
  std::vector<std::string> names;
  names.reserve(std::size(kNamedFormats));
  for (const NamedFormat& named : kNamedFormats) names.emplace_back(named.name);
  return names;
}

}  // namespace glossomat::cli
