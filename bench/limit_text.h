// The text most benchmarks measure: the sample texts, repeated and cut to the
// longest input the window takes.
#pragma once

#include <cstddef>
#include <string>

#include "corpus_text.h"
#include "glossomat/base/input_limit.h"

namespace glossomat::bench {

inline std::u16string MakeLimitText() {
  return testing::SampleTextOfLength(static_cast<std::size_t>(kInputLimit));
}

// Made on first use and kept for the rest of the run.
inline const std::u16string& LimitText() {
  static const std::u16string text = MakeLimitText();
  return text;
}

}  // namespace glossomat::bench
