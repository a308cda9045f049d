#include "input_groups.h"

#include <algorithm>

#include "corpus_total.h"

namespace glossomat::cli {
namespace {

// Enough text that handing a group over costs little beside counting it,
// little enough that the groups in flight hold a few tables of small texts.
constexpr std::int64_t kGroupUnits = std::int64_t{1} << 20;
constexpr std::size_t kMostGroupInputs = 64;
// Groups each thread should get, so that the last ones keep them all busy.
constexpr std::size_t kGroupsPerThread = 4;

}  // namespace

std::vector<InputGroup> GroupInputs(
    const std::vector<std::string>& names, unsigned threads,
    const std::function<std::optional<std::int64_t>(const std::string& name)>& mostUnits) {
  const std::size_t mostInputs = std::clamp<std::size_t>(
      names.size() / (kGroupsPerThread * std::max(1u, threads)), 1, kMostGroupInputs);
  std::vector<InputGroup> groups;
  std::optional<InputGroup> open;
  std::int64_t openUnits = 0;
  const auto close = [&] {
    if (open) groups.push_back(*open);
    open.reset();
    openUnits = 0;
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::optional<std::int64_t> units = mostUnits(names[i]);
    if (!CorpusTotal::CountedApart(units)) {
      close();
      groups.push_back({i, i + 1, false});
      continue;
    }
    if (!open) open = InputGroup{i, i, true};
    open->end = i + 1;
    openUnits += *units;
    if (openUnits >= kGroupUnits || open->end - open->begin >= mostInputs) close();
  }
  close();
  return groups;
}

}  // namespace glossomat::cli
