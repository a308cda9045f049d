// A long list's lines formatted on several threads and written in order,
// so that printing a list of a quarter of a million words does not leave
// every core but one idle once the words are counted.
#pragma once

#include <cstddef>
#include <functional>

#include "output.h"

namespace glossomat::cli {

// Below this many lines a list is formatted on the writing thread alone.
inline constexpr std::size_t kLeastLinesOnThreads = 32 * 1024;

// Writes lines [0, count) to `out` in order: `format(begin, end, to)`
// appends lines [begin, end) to `to`, and is called for stretches of
// lines on up to `threads` threads besides the calling one, a few
// stretches ahead of the one written, so that what is held at once stays
// a few hundred kilobytes a thread. Rethrows the first exception a
// stretch's formatting threw.
void WriteLinesOnThreads(
    std::size_t count, unsigned threads,
    const std::function<void(std::size_t begin, std::size_t end, Output& to)>& format, Output& out);

}  // namespace glossomat::cli
