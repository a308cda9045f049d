#include "list_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>

namespace glossomat::cli {
namespace {

// Digits only: the parser would otherwise take "-1" as the largest count.
const CLI::Validator kCount(
    [](const std::string& value) -> std::string {
      const bool digits = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      });
      return digits ? "" : "Value " + value + " is not a count (0, 1, 2, ...)";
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
