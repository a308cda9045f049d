#include "glossomat/textmetrics/editor_counts.h"

namespace glossomat::textmetrics {

void EditorCountScan::Feed(std::u16string_view part) {
  std::int64_t breaks = 0;
  std::int64_t white = 0;
  for (const char16_t unit : part) {
    if (unit == u'\n' || unit == u'\r') {
      ++breaks;
      // The LF of a CR LF ends the line the CR ended already.
      if (unit == u'\n' && afterCr_) {
        afterCr_ = false;
        continue;
      }
      afterCr_ = unit == u'\r';
      if (!lineHasText_) inParagraph_ = false;
      lineHasText_ = false;
      continue;
    }
    afterCr_ = false;
    if (IsWhiteSpace(unit)) {
      ++white;
      continue;
    }
    if (!lineHasText_) {
      lineHasText_ = true;
      if (!inParagraph_) ++counts_.paragraphs;
      inParagraph_ = true;
    }
  }
  const auto units = static_cast<std::int64_t>(part.size());
  counts_.chars += units - breaks;
  counts_.charsWithoutSpaces += units - breaks - white;
}

}  // namespace glossomat::textmetrics
