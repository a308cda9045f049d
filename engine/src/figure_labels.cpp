#include "glossomat/figure_labels.h"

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

std::u16string FrequencyLine(std::u16string_view word, std::int32_t count) {
  // Sized once: a list holds thousands of lines, most too long to live
  // inside the string, and growing each one would allocate twice.
  constexpr std::u16string_view kDash = u" - ";
  char16_t buffer[kDecimalUnits];
  const std::u16string_view digits = Decimal(count, buffer);
  std::u16string line;
  line.reserve(word.size() + kDash.size() + digits.size());
  line.append(word).append(kDash).append(digits);
  return line;
}

}  // namespace glossomat
