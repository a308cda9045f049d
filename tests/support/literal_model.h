// A deliberately literal model of the analysis, written straight from its
// description: the framed text is built and walked a character at a time,
// each word counted in a std::map from word to its place in order of first
// appearance, and the list ordered by count with a stable sort (ties in
// order of first appearance, as the exchange sort of one pass per entry
// leaves them). The engine must give the same figures and lines, and the
// same progress values in the same order (each once). Plain enough to be
// obviously right, quick enough for the ten million characters the window
// takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "glossomat/engine/text_stats.h"

namespace glossomat::testing {

struct ModelResult {
  TTextStats stats;
  std::vector<std::u16string> firstAppearanceLines;  // before ordering
  std::vector<std::u16string> orderedLines;
  std::vector<int> passProgress;
  std::vector<int> orderingProgress;
};

// The percentage of step k out of n as x87 extended arithmetic forms it, when
// the compiler's long double is that format; otherwise the engine's own.
int ModelPercent(long long k, long long n);

ModelResult RunLiteralModel(std::u16string_view text);

// A progress sequence as the engine reports it: each value once, in order.
std::vector<int> WithoutRepeats(std::vector<int> progress);

}  // namespace glossomat::testing
