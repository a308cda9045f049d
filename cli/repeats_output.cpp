/*
 * Renders groups of repetitions as labelled lines, tab-separated rows or a JSON array, keeping the
 * order of the groups and of their occurrences. Lines and rows go straight to the Output and share
 * one helper for joining offsets; the JSON is built whole and returned as a string.
 */
#include "repeats_output.h"

#include <nlohmann/json.hpp>

#include "utf8_of.h"

namespace glossomat::cli {
namespace {

void WriteOffsets(const phrases::RepeatGroup& group, std::string_view separator, Output& out) {
  bool first = true;
  for (const phrases::PhraseSpan& occurrence : group.occurrences) {
    if (!first) out += separator;
    first = false;
    out.AppendDecimal(occurrence.offset);
  }
}

}  // namespace

void WriteRepeatLines(const std::vector<phrases::RepeatGroup>& groups, Output& out) {
  // Counts every occurrence, not distinct words: two groups of 2 and 3 occurrences print 2, then
  // 5.
  std::int64_t words = 0;
  for (const phrases::RepeatGroup& group : groups) {
    words += static_cast<std::int64_t>(group.occurrences.size());
  }
  out += "повторов ";
  out.AppendDecimal(static_cast<std::int64_t>(groups.size()));
  out += "\nслов в повторах ";
  out.AppendDecimal(words);
  out += "\n";
  if (groups.empty()) return;
  out += "\n";
  for (const phrases::RepeatGroup& group : groups) {
    out.AppendUtf8(group.word);
    out += ": ";
    WriteOffsets(group, ", ", out);
    out += "\n";
  }
}

std::string RepeatsJson(const std::vector<phrases::RepeatGroup>& groups) {
  // The ordered type keeps keys as inserted: word, occurrences, distance.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const phrases::RepeatGroup& group : groups) {
    nlohmann::ordered_json occurrences = nlohmann::ordered_json::array();
    for (const phrases::PhraseSpan& occurrence : group.occurrences) {
      occurrences.push_back({occurrence.offset, occurrence.length});
    }
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["word"] = Utf8Of(group.word);
    object["occurrences"] = std::move(occurrences);
    object["distance"] = group.distance;
    array.push_back(std::move(object));
  }
  return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void WriteRepeatRows(const std::vector<phrases::RepeatGroup>& groups, const std::string* file,
                     bool header, Output& out) {
  // The header does not depend on there being groups, so an empty list still gives its columns.
  if (header) out += file != nullptr ? "file\tword\toffsets\n" : "word\toffsets\n";
  for (const phrases::RepeatGroup& group : groups) {
    if (file != nullptr) {
      out += *file;
      out += "\t";
    }
    out.AppendUtf8(group.word);
    out += "\t";
    WriteOffsets(group, ",", out);
    out += "\n";
  }
}

}  // namespace glossomat::cli
