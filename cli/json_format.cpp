#include <nlohmann/json.hpp>

#include <algorithm>

#include "format_writers.h"
#include "json_file_name.h"
#include "metrics_output.h"
#include "repeats_output.h"
#include "utf8_of.h"

namespace glossomat::cli {

void WriteJson(const Block& block, Output& out) {
  // Names that are not UTF-8 are written as their bytes (JsonFileName); the
  // dump's replacement is only a guard.
  const auto dump = [](const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  nlohmann::ordered_json figures = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    figures[std::string(kFigureFields[i].key)] = block.figures[i];
  }
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  if (block.isTotal) {
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const std::string& name : block.names) files.push_back(JsonFileName(name));
    object["files"] = std::move(files);
    object["encodings"] = block.encodings;
  } else {
    object["file"] = JsonFileName(block.names.empty() ? std::string() : block.names.front());
    object["encoding"] = block.encodings.empty() ? std::string() : block.encodings.front();
  }
  object["figures"] = std::move(figures);
  // The list comes last and is written an entry at a time, as the whole
  // object would dump it, rather than built as one JSON value.
  std::string head = dump(object);
  head.pop_back();  // the closing brace
  out += head;
  if (block.metrics) {
    out += ",\"metrics\":";
    out += MetricsJson(*block.metrics);
  }
  if (block.repeats) {
    out += ",\"repeats\":";
    out += RepeatsJson(*block.repeats);
  }
  // With --phrases the list is of phrases, and named so.
  out += block.phrases ? ",\"phrases\":[" : ",\"frequency\":[";
  const auto appendWord = [&](std::u16string_view word) {
    // A word is letters from U+0041 up, so of what JSON escapes it can only
    // hold a backslash; a word that needs escaping goes through the dump.
    const bool plain = std::all_of(word.begin(), word.end(), [](char16_t unit) {
      return unit >= 0x20 && unit != u'"' && unit != u'\\';
    });
    if (plain) {
      out += "\"";
      out.AppendUtf8(word);
      out += "\"";
    } else {
      out += dump(Utf8Of(word));
    }
  };
  const auto appendPair = [&](std::u16string_view word, std::int64_t count) {
    out += "[";
    appendWord(word);
    out += ",";
    out.AppendDecimal(count);
    out += "]";
  };
  std::size_t index = 0;
  ForEachListed(block, [&](std::u16string_view word, std::int64_t count) {
    if (index != 0) out += ",";
    if (block.forms.empty() || block.phrases) {
      appendPair(word, count);
    } else {
      // A group: an object with its forms, and whether the dictionary
      // lacks its word.
      out += "{\"word\":";
      appendWord(word);
      out += ",\"count\":";
      out.AppendDecimal(count);
      out += ",\"forms\":[";
      bool firstForm = true;
      for (const CountedWord& form : block.forms[index]) {
        if (!firstForm) out += ",";
        firstForm = false;
        appendPair(form.word, form.count);
      }
      out += "]";
      if (index < block.unknown.size() && block.unknown[index]) out += ",\"unknown\":true";
      out += "}";
    }
    ++index;
  });
  out += "]}\n";
}

}  // namespace glossomat::cli
