// The concordance modes over every input in turn: --kwic prints the
// occurrences of a pattern in context, --collocates the collocates of a
// node.
#pragma once

#include <string>
#include <vector>

#include "concordance_options.h"
#include "format.h"
#include "glossomat/stop_word_set.h"
#include "glossomat/textfile/encoding.h"

namespace glossomat::cli {

// Returns the exit status: 0, or 1 when an input could not be read (it is
// reported on standard error and the others still run). Collocates that are
// stop words are left out.
int RunConcordance(const std::vector<std::string>& names, Format format,
                   const ConcordanceOptions& options, textfile::Encoding encoding,
                   const StopWordSet& stopWords);

}  // namespace glossomat::cli
