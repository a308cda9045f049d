#include "list_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

namespace glossomat::cli {
namespace {

// More entries than any list can hold; larger numbers are a mistake.
constexpr std::uint64_t kMostEntries = std::numeric_limits<std::int64_t>::max();

// Digits only: the parser would otherwise take "-1" as the largest count, and
// a number past the range as its largest value.
const CLI::Validator kCount(
    [](const std::string& value) -> std::string {
      const bool digits = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      });
      if (!digits) return "Value " + value + " is not a count (0, 1, 2, ...)";
      const std::string most = std::to_string(kMostEntries);
      const std::size_t significant = std::min(value.find_first_not_of('0'), value.size());
      const std::string_view number = std::string_view(value).substr(significant);
      const bool inRange =
          number.size() < most.size() || (number.size() == most.size() && number <= most);
      return inRange ? "" : "Value " + value + " is out of range 0 to " + most;
    },
    "COUNT");

}  // namespace

void AddListOptions(CLI::App& app, ListOptions& options) {
  app.add_flag("--total", options.total);
  CLI::Option* stopWords = app.add_option("--stop-words", options.stopWordFile);
  app.add_flag("--no-stop-words", options.noStopWords)->excludes(stopWords);
  app.add_flag("--stem", options.stem);
  app.add_option("--top", options.top)->check(kCount);
  app.add_flag("--metrics", options.metrics);
}

}  // namespace glossomat::cli
