/*
 * Appends concordance lines and collocate rows to an Output, choosing the layout by a switch on
 * the format. Text columns are measured on the UTF-16 form, before conversion to UTF-8, so a
 * letter of several bytes still takes one column. JSON rows of both writers pass through one
 * helper that adds the file name and the line end. Scores are brought to four decimals either as a
 * string, for text and TSV, or as a number, for JSON.
 */
#include "concordance_output.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "utf8_of.h"

namespace glossomat::cli {
namespace {

// The characters of a text as a terminal lays them out: a surrogate pair
// is one.
std::size_t CharactersOf(std::u16string_view text) {
  std::size_t characters = 0;
  // Skipping the low half leaves the high half to count for the pair: "a" followed by U+1F600 is
  // three units and gives 2.
  for (const char16_t unit : text) characters += IsLowSurrogate(unit) ? 0u : 1u;
  return characters;
}

void Pad(std::size_t characters, std::size_t width, Output& out) {
  // Adds nothing when the text already fills the width, so a longer one is written whole and
  // pushes its row to the right.
  for (; characters < width; ++characters) out += " ";
}

// Scores with four decimals, in text, TSV and JSON alike.
std::string Decimals(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", value);
  std::string text = buffer;
  // A tiny negative such as -0.00003 is printed as "-0.0000"; without its sign it reads as plain
  // zero.
  if (text == "-0.0000") text.erase(0, 1);
  return text;
}

double Rounded(double value) {
  // Stays a number, so that JSON shows no quotes around it: 1.23456 becomes 12345.6, then 12346,
  // then 1.2346.
  return std::round(value * 1e4) / 1e4;
}

void JsonLine(std::string_view file, nlohmann::ordered_json object, Output& out) {
  if (!file.empty()) {
    // An ordered object keeps its keys as inserted, so "file" comes first only if the row's fields
    // are added after it.
    nlohmann::ordered_json named = {{"file", std::string(file)}};
    named.update(object);
    object = std::move(named);
  }
  // Without an indent, dump writes no line breaks and escapes those inside strings, which keeps a
  // row on one line.
  out += object.dump();
  out += "\n";
}

}  // namespace

void WriteKwicLine(Format format, std::string_view file, const concordance::KwicLine& line,
                   int width, Output& out) {
  switch (format) {
    case Format::kJson:
      JsonLine(file,
               {{"left", Utf8Of(line.left)},
                {"key", Utf8Of(line.key)},
                {"right", Utf8Of(line.right)},
                {"offset", line.offset}},
               out);
      return;
    case Format::kTsv:
      if (!file.empty()) {
        out += file;
        out += "\t";
      }
      out.AppendUtf8(line.left);
      out += "\t";
      out.AppendUtf8(line.key);
      out += "\t";
      out.AppendUtf8(line.right);
      out += "\t";
      out.AppendDecimal(line.offset);
      out += "\n";
      return;
    case Format::kText:
      if (!file.empty()) {
        out += file;
        out += ": ";
      }
      // The width must not be negative, as the cast would make it a huge count. With width 10, a
      // left context of 7 characters gets 3 spaces before it.
      Pad(CharactersOf(line.left), static_cast<std::size_t>(width), out);
      out.AppendUtf8(line.left);
      out += "  ";
      out.AppendUtf8(line.key);
      out += "  ";
      out.AppendUtf8(line.right);
      out += "\n";
      return;
  }
}

void WriteCollocates(Format format, std::string_view file, const concordance::TextWords& words,
                     const std::vector<concordance::Collocate>& collocates, Output& out) {
  // Starts at the title's 9 characters, so that short words don't make the column narrower than
  // its heading.
  std::size_t widest = std::string_view("collocate").size();
  if (format == Format::kText) {
    for (const concordance::Collocate& c : collocates) {
      widest = std::max(widest, CharactersOf(words.Form(c.form)));
    }
  }
  // The header's columns, each as wide as its widest figure needs.
  constexpr int kCountWidth = 8;
  constexpr int kScoreWidth = 9;
  // Stays false for an empty list, so neither titles nor file name appear; the first row clears
  // it.
  bool header = format == Format::kText && !collocates.empty();
  for (const concordance::Collocate& c : collocates) {
    const std::u16string_view form = words.Form(c.form);
    switch (format) {
      case Format::kJson:
        JsonLine(file,
                 {{"collocate", Utf8Of(form)},
                  {"O", c.observed},
                  {"f", c.frequency},
                  {"MI", Rounded(c.mi)},
                  {"t-score", Rounded(c.tScore)}},
                 out);
        break;
      case Format::kTsv:
        if (!file.empty()) {
          out += file;
          out += "\t";
        }
        out.AppendUtf8(form);
        out += "\t";
        out.AppendDecimal(c.observed);
        out += "\t";
        out.AppendDecimal(c.frequency);
        out += "\t" + Decimals(c.mi) + "\t" + Decimals(c.tScore) + "\n";
        break;
      case Format::kText: {
        char numbers[128];
        if (header) {
          header = false;
          if (!file.empty()) out += std::string(file) + ":\n";
          out += "collocate";
          Pad(std::string_view("collocate").size(), widest, out);
          std::snprintf(numbers, sizeof numbers, " %*s %*s %*s %*s\n", kCountWidth, "O",
                        kCountWidth, "f", kScoreWidth, "MI", kScoreWidth, "t-score");
          out += numbers;
        }
        out.AppendUtf8(form);
        Pad(CharactersOf(form), widest, out);
        // The widths are minimums: a longer figure is shown in full. The strings from Decimals
        // live until the call ends, so their pointers hold.
        std::snprintf(numbers, sizeof numbers, " %*d %*d %*s %*s\n", kCountWidth, c.observed,
                      kCountWidth, c.frequency, kScoreWidth, Decimals(c.mi).c_str(), kScoreWidth,
                      Decimals(c.tScore).c_str());
        out += numbers;
        break;
      }
    }
  }
}

}  // namespace glossomat::cli
