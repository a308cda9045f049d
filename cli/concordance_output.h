// Concordance lines and collocates in the output formats. TSV: one row per
// line, "left<TAB>key<TAB>right<TAB>offset" or
// "collocate<TAB>O<TAB>f<TAB>MI<TAB>t-score", no header, so that a pattern
// that matches nothing prints nothing. JSON: one object per row, one per
// line, with those fields. Text: the left context aligned to the right
// within the width, so that the keys stand in one column; the collocates
// in aligned columns. With several inputs, each row starts with the name of
// its input (a "file" field in JSON).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "format.h"
#include "glossomat/concordance/collocates.h"
#include "glossomat/concordance/kwic_line.h"
#include "glossomat/concordance/text_words.h"
#include "output.h"

namespace glossomat::cli {

// `file` is the input's name as it is shown, empty when it is not shown.
void WriteKwicLine(Format format, std::string_view file, const concordance::KwicLine& line,
                   int width, Output& out);

void WriteCollocates(Format format, std::string_view file, const concordance::TextWords& words,
                     const std::vector<concordance::Collocate>& collocates, Output& out);

}  // namespace glossomat::cli
