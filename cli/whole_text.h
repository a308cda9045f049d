// One input read and decoded whole, for the modes that look back and ahead
// in it (the concordance), with its line breaks in CR LF form as the
// window holds text, so that offsets are the same in both.
#pragma once

#include <optional>
#include <string>

#include "glossomat/textfile/encoding.h"

namespace glossomat::cli {

// Returns nothing, with the reason in `failure`, when the input cannot be
// read or decoded or is longer than the analysis takes. `name` and
// `readsStandardInput` as for AnalyzeInput.
std::optional<std::u16string> ReadWholeText(const std::string& name, bool readsStandardInput,
                                            textfile::Encoding encoding, std::string& failure);

}  // namespace glossomat::cli
