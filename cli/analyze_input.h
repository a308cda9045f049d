// One input read, decoded and analysed.
#pragma once

#include <optional>
#include <string>

#include "glossomat/stop_word_set.h"
#include "glossomat/textfile/encoding.h"
#include "report.h"

namespace glossomat::cli {

// Reads, decodes and analyses one input a part at a time, so that neither
// the file nor its text is ever held whole. Returns nothing, with the reason
// in `failure`, when the input cannot be read or decoded. The list is in its
// order of first appearance. `name` is a file, or "-" for standard input,
// which only the input that `readsStandardInput` reads; a later "-" reads
// nothing, as `cat - -` does.
std::optional<Report> AnalyzeInput(const std::string& name, bool readsStandardInput,
                                   textfile::Encoding encoding, const StopWordSet& stopWords,
                                   bool metrics, std::string& failure);

}  // namespace glossomat::cli
