/*
 * Sets up the parser rules for the list options and rewrites the command line so that --repeats
 * can stand without a value. WithRepeatsValue works on the raw arguments and its result is what
 * the parser should read. AddListOptions binds each option to a field of the caller's ListOptions,
 * which must therefore outlive the parse. The validators see the text of a value and return an
 * empty string to accept it or a message to refuse it.
 */
#include "list_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "glossomat/phrases/phrase_counter.h"
#include "glossomat/phrases/repeat_finder.h"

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
      // For a value of zeros alone find_first_not_of gives npos, which the minimum turns into the
      // length: "000" leaves an empty number, which is in range.
      const std::size_t significant = std::min(value.find_first_not_of('0'), value.size());
      const std::string_view number = std::string_view(value).substr(significant);
      // Without leading zeros, a shorter number is smaller, and numbers of equal length compare as
      // text: 9223372036854775807 passes, 9223372036854775808 does not.
      const bool inRange =
          number.size() < most.size() || (number.size() == most.size() && number <= most);
      return inRange ? "" : "Value " + value + " is out of range 0 to " + most;
    },
    "COUNT");

// A whole number from `fewest` to `most`, named so in the message.
CLI::Validator InRange(int fewest, int most) {
  return CLI::Validator(
      [fewest, most](const std::string& value) -> std::string {
        // At most three digits, so std::stoi below can neither throw nor overflow; "007" is read
        // as 7, "0007" is refused.
        const bool digits = !value.empty() && value.size() <= 3 &&
                            std::all_of(value.begin(), value.end(), [](char c) {
                              return std::isdigit(static_cast<unsigned char>(c)) != 0;
                            });
        // -1 marks text that is no number; it is refused as long as `fewest` is not negative.
        const int number = digits ? std::stoi(value) : -1;
        if (number >= fewest && number <= most) return "";
        return "Value " + value + " is out of range " + std::to_string(fewest) + " to " +
               std::to_string(most);
      },
      std::to_string(fewest) + ".." + std::to_string(most));
}

bool StartsLikeANumber(std::string_view value) {
  if (!value.empty() && (value[0] == '-' || value[0] == '+')) value.remove_prefix(1);
  return !value.empty() && std::isdigit(static_cast<unsigned char>(value[0])) != 0;
}

}  // namespace

std::vector<std::string> WithRepeatsValue(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  bool options = true;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // The "--" itself is copied too, so the parser still sees where the options end.
    if (argument == "--") options = false;
    if (!options || argument != "--repeats") {
      arguments.emplace_back(argument);
    } else if (i + 1 < argc && StartsLikeANumber(argv[i + 1])) {
      // The increment consumes K, so it is not copied again as a FILE.
      arguments.push_back("--repeats=" + std::string(argv[++i]));
    } else {
      arguments.push_back("--repeats=" + std::to_string(phrases::kDefaultRepeatSpan));
    }
  }
  return arguments;
}

void AddListOptions(CLI::App& app, ListOptions& options) {
  CLI::Option* total = app.add_flag("--total", options.total);
  CLI::Option* stopWords = app.add_option("--stop-words", options.stopWordFile);
  app.add_flag("--no-stop-words", options.noStopWords)->excludes(stopWords);
  CLI::Option* stem = app.add_flag("--stem", options.stem);
  app.add_flag("--lemmas", options.lemmas)->excludes(stem);
  app.add_option("--top", options.top)->check(kCount);
  app.add_flag("--metrics", options.metrics);
  // The variable shares its name with the namespace, but a name before :: is never looked up as a
  // variable.
  CLI::Option* phrases =
      app.add_option("--phrases", options.phrases)
          ->check(InRange(phrases::kFewestPhraseWords, phrases::kMostPhraseWords));
  CLI::Option* repeats = app.add_option("--repeats", options.repeats)
                             ->check(InRange(phrases::kFewestRepeatSpan, phrases::kMostRepeatSpan));
  // Repetitions are places in one text; stems group the list alone.
  repeats->excludes(total);
  // Both exclusions fall on --stem, as excludes returns the option it is called on; --phrases and
  // --repeats may still be given together here.
  stem->excludes(phrases)->excludes(repeats);
}

}  // namespace glossomat::cli
