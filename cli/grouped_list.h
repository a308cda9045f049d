#pragma once

#include "list_options.h"
#include "report.h"

namespace glossomat::cli {

// Makes a block's list, given in `frequency` in order of first appearance,
// into its groups (--stem: by Snowball stem; --lemmas: by lemma), ordered by
// count with equal counts in the order of their first form; with
// `listForms`, the block's `forms` and `unknown` are filled to match.
void GroupList(Block& block, const ListOptions& options);

}  // namespace glossomat::cli
