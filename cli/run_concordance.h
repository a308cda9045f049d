// The concordance modes over every input in turn: --kwic prints the
// occurrences of a pattern in context, --collocates the collocates of a
// node.
#pragma once

#include <string>
#include <vector>

#include "concordance_options.h"
#include "format.h"
#include "glossomat/engine/stop_word_set.h"
#include "glossomat/lemmas/lemma_table.h"
#include "glossomat/textfile/encoding.h"

namespace glossomat::cli {

// Returns the exit status: 0, or 1 when an input could not be read (it is
// reported on standard error and the others still run). Collocates that are
// stop words are left out. With a lemma table (--lemmas) the pattern is
// matched against the lemmas of the text's forms, decided by the text's own
// list as --lemmas decides them, so that a lemma names all its forms.
int RunConcordance(const std::vector<std::string>& names, Format format,
                   const ConcordanceOptions& options, textfile::Encoding encoding,
                   const StopWordSet& stopWords, const lemmas::LemmaTable* lemmaTable);

}  // namespace glossomat::cli
