// The options that shape the frequency list: one list for all inputs, the
// stop words, word forms, and how many entries to print.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace glossomat::lemmas {
class LemmaTable;
}

namespace glossomat::cli {

struct ListOptions {
  bool total = false;                       // one block for all inputs together
  std::optional<std::string> stopWordFile;  // in place of the built-in stop words
  bool noStopWords = false;                 // every word goes to the list
  bool stem = false;                        // word forms grouped by their stem
  bool lemmas = false;                      // word forms grouped by their lemma
  // Opened before any input is read when `lemmas` is asked.
  std::shared_ptr<const lemmas::LemmaTable> lemmaTable;
  bool listForms = false;          // keep each group's forms, for the formats that print them
  std::optional<std::size_t> top;  // print only this many entries
  bool metrics = false;            // sentences, readability and word use too
  std::optional<int> phrases;      // the list is of phrases of this many words
  std::optional<int> repeats;      // also the repetitions within this many words
};

// Adds --total, --stop-words, --no-stop-words, --stem, --lemmas, --top,
// --metrics, --phrases and --repeats to the parser. --repeats takes its
// value only as --repeats=K: see WithRepeatsValue.
void AddListOptions(CLI::App& app, ListOptions& options);

// The arguments with `--repeats` given its value in one argument, so that
// its K may be left out: `--repeats K` when K starts like a number (a digit,
// or a sign and a digit, so that `--repeats 0` and `--repeats -3` are read
// and refused), `--repeats=10` otherwise, so that `--repeats FILE` reads
// FILE. Nothing after `--` is changed.
std::vector<std::string> WithRepeatsValue(int argc, const char* const* argv);

}  // namespace glossomat::cli
