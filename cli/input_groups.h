// Consecutive short inputs of a total grouped into one task each, so that a
// corpus of many small files is handed between threads a group at a time,
// not a file at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace glossomat::cli {

// Inputs [begin, end) of the names. A group of short inputs is counted on
// one thread into one table; any other group is one long input (or a pipe),
// counted in turn into the corpus's table.
struct InputGroup {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool shortInputs = false;
};

// Groups the names in order: short inputs (CountedApart by `mostUnits`) in
// groups of about a mebi-unit of text and at most so many files that every
// one of `threads` threads gets several groups; each long input alone.
std::vector<InputGroup> GroupInputs(
    const std::vector<std::string>& names, unsigned threads,
    const std::function<std::optional<std::int64_t>(const std::string& name)>& mostUnits);

}  // namespace glossomat::cli
