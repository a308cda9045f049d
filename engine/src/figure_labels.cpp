/*
 * Builds each label by appending a figure's decimal digits to its fixed prefix; a text has the
 * same index as its field in kFigureFields.
 */
#include "glossomat/engine/figure_labels.h"

#include "number_text.h"

namespace glossomat {

std::array<std::u16string, kFigureLabelCount> FigureLabelTexts(const TTextStats& stats,
                                                               std::int32_t lineCount) {
  std::array<std::u16string, kFigureLabelCount> texts;
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    texts[i] = kFigureFields[i].prefix;
    AppendDecimal(texts[i], FigureValue(kFigureFields[i], stats, lineCount));
  }
  return texts;
}

}  // namespace glossomat
