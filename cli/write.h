// An output block written in one of the formats.
#pragma once

#include <string>

#include "format.h"
#include "output.h"
#include "report.h"

namespace glossomat::cli {

// text: the fourteen label lines, the metrics' lines, an empty line, then
// "word - count" lines. json: one JSON object on one line. tsv: a
// "word<TAB>count" header, then one row per entry (with metrics, a third
// column, "density").
void Write(Format format, const Block& block, Output& out);

// The same, whole in a string.
std::string Formatted(Format format, const Block& block);
std::string Formatted(Format format, const Report& report);

}  // namespace glossomat::cli
