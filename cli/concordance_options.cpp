/*
 * Registers the concordance options with CLI11 and rejects bad values during parsing. Each
 * validator returns an empty string to accept a value and an error message to refuse it. Numbers,
 * whether alone or as a side of a span, go through one strict parser, so both follow the same
 * rules. The span is stored as text, and SpanOf serves both to check it and to turn it into
 * numbers.
 */
#include "concordance_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <limits>

namespace glossomat::cli {
namespace {

// A whole decimal number of `text` within [low, high], or nothing.
std::optional<int> NumberIn(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so the end is
  // compared too: "5x" is refused. A leading space or "+", an empty text and a number too big for
  // int set the error.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

const CLI::Validator kSpan(
    [](const std::string& value) -> std::string {
      return SpanOf(value) ? ""
                           : "Value " + value + " is not a span L,R with L and R each " +
                                 std::to_string(concordance::kMinSpan) + " to " +
                                 std::to_string(concordance::kMaxSpan);
    },
    "SPAN");

const CLI::Validator kSortKey(
    [](const std::string& value) -> std::string {
      return concordance::SortKeyFromName(value)
                 ? ""
                 : "Value " + value + " is not one of 1L, 2L, 3L, 1R, 2R, 3R, text";
    },
    "KEY");

// A number in a range, said in words the way the other options say theirs.
CLI::Validator RangeOf(int low, int high) {
  // The bounds are captured by copy because the validator runs at parse time, after this call has
  // returned.
  return CLI::Validator(
      [low, high](const std::string& value) -> std::string {
        return NumberIn(value, low, high) ? ""
                                          : "Value " + value + " is out of range " +
                                                std::to_string(low) + " to " + std::to_string(high);
      },
      "N");
}

const CLI::Validator kPattern(
    [](const std::string& value) -> std::string {
      return value.empty() ? "an empty pattern matches no word" : "";
    },
    "PATTERN");

}  // namespace

std::optional<concordance::CollocateOptions> SpanOf(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const std::string_view whole(text);
  const auto left = NumberIn(whole.substr(0, comma), concordance::kMinSpan, concordance::kMaxSpan);
  // Only the first comma splits: "5,5,5" leaves "5,5" here, which NumberIn refuses at its comma.
  const auto right =
      NumberIn(whole.substr(comma + 1), concordance::kMinSpan, concordance::kMaxSpan);
  if (!left || !right) return std::nullopt;
  concordance::CollocateOptions options;
  options.left = *left;
  options.right = *right;
  return options;
}

// The options are bound by reference, so `options` must outlive the parsing of `app`.
void AddConcordanceOptions(CLI::App& app, ConcordanceOptions& options) {
  CLI::Option* kwic = app.add_option("--kwic", options.kwic)->check(kPattern);
  CLI::Option* collocates = app.add_option("--collocates", options.collocates)->check(kPattern);
  kwic->excludes(collocates);
  app.add_option("--context", options.context)
      ->check(RangeOf(concordance::kMinContext, concordance::kMaxContext))
      ->needs(kwic);
  app.add_option("--sort", options.sort)->check(kSortKey)->needs(kwic);
  app.add_option("--span", options.span)->check(kSpan)->needs(collocates);
  app.add_option("--min-count", options.minCount)
      ->check(RangeOf(1, std::numeric_limits<std::int32_t>::max()))
      ->needs(collocates);
}

}  // namespace glossomat::cli
