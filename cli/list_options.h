// The options that shape the frequency list: one list for all inputs, the
// stop words, word forms, and how many entries to print.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace glossomat::cli {

struct ListOptions {
  bool total = false;                       // one block for all inputs together
  std::optional<std::string> stopWordFile;  // in place of the built-in stop words
  bool noStopWords = false;                 // every word goes to the list
  bool stem = false;                        // word forms grouped by their stem
  std::optional<std::size_t> top;           // print only this many entries
  bool metrics = false;                     // sentences, readability and word use too
};

// Adds --total, --stop-words, --no-stop-words, --stem, --top and --metrics to
// the parser.
void AddListOptions(CLI::App& app, ListOptions& options);

}  // namespace glossomat::cli
