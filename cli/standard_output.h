// Standard output written straight to its descriptor: Output already
// gathers pieces of 64 KiB, and a buffer of stdio's under them would only
// copy them again.
#pragma once

#include <string_view>

namespace glossomat::cli {

// Writes all of `bytes`, unless a write has failed before: after the first
// failure nothing more is written, as `cat` does, so that what did get out is
// the beginning of the output, never one with a hole in it.
void WriteStandardOutput(std::string_view bytes);

// The errno of the first failed write, or 0.
int StandardOutputError();

}  // namespace glossomat::cli
