// The writers of the output formats, one file each, behind Write (write.h).
#pragma once

#include <string>
#include <string_view>

#include "output.h"
#include "report.h"

namespace glossomat::cli {

// The fourteen label lines, an empty line, then "word - count" lines.
void WriteText(const Block& block, Output& out);
// One JSON object on one line: "file" and "encoding" name the text and how it
// was read, or "files" and "encodings" list the inputs of a total.
void WriteJson(const Block& block, Output& out);
// A "word<TAB>count" header, then one row per entry; with metrics, a third
// column, "density".
void WriteTsv(const Block& block, Output& out);
// The same rows, each after a first column naming the file when `file` is
// given (one of several inputs printed apart), the header only when asked
// (before the first input's rows): "file<TAB>word<TAB>count".
void WriteTsvRows(const Block& block, const std::string* file, bool header, Output& out);

// One line per entry: the word, the separator, the count (text and tsv).
void WriteListLines(const Block& block, std::string_view separator, Output& out);

}  // namespace glossomat::cli
