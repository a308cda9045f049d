#pragma once

#include "list_options.h"
#include "report.h"

namespace glossomat::cli {

// Makes a block's list, given in order of first appearance, into the list it
// prints: word forms grouped when asked, ordered by count (equal counts keep
// their order of first appearance), counted in the distinct-word figure, and
// cut to the top entries when asked; the metrics made, if it has a scan,
// from the list before that cut.
void FinishBlock(Block& block, const ListOptions& options);

}  // namespace glossomat::cli
