// The repetitions of a text in each output format. Offsets and lengths are
// in UTF-16 code units of the text as analysed: line breaks as CR LF (two
// units each), a character past U+FFFF as two.
#pragma once

#include <string>
#include <vector>

#include "glossomat/phrases/repeat_finder.h"
#include "output.h"

namespace glossomat::cli {

// "повторов N" and "слов в повторах N" after the figures, then, when there
// are groups, an empty line and a line "word: offset, offset, ..." each.
void WriteRepeatLines(const std::vector<phrases::RepeatGroup>& groups, Output& out);
// The "repeats" array of the JSON output, without its key: an object a group,
// {"word", "occurrences": [[offset, length], ...], "distance"}.
std::string RepeatsJson(const std::vector<phrases::RepeatGroup>& groups);
// A "word<TAB>offsets" header if asked, then a row a group, the offsets
// joined by commas; with a file, a first column naming it, as the list's
// rows of several files have.
void WriteRepeatRows(const std::vector<phrases::RepeatGroup>& groups, const std::string* file,
                     bool header, Output& out);

}  // namespace glossomat::cli
