#include "glossomat/reports/frequency_list_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "glossomat/engine/word_freq_list.h"

namespace {

constexpr char16_t kDash[] = u" - ";
constexpr qsizetype kDashLength = 3;
constexpr qsizetype kLineBreakLength = 2;

// Units of a count's decimal text ("-" first for a negative count, which a
// table never holds but which keeps the text the engine's lines give).
qsizetype DecimalLength(std::int32_t value) {
  std::uint32_t magnitude =
      value < 0 ? ~static_cast<std::uint32_t>(value) + 1u : static_cast<std::uint32_t>(value);
  qsizetype length = value < 0 ? 2 : 1;
  while (magnitude >= 10) {
    magnitude /= 10;
    ++length;
  }
  return length;
}

// Writes the decimal text of `value`, DecimalLength(value) units, at `out`.
void WriteDecimal(std::int32_t value, qsizetype length, char16_t* out) {
  std::uint32_t magnitude =
      value < 0 ? ~static_cast<std::uint32_t>(value) + 1u : static_cast<std::uint32_t>(value);
  char16_t* digit = out + length;
  do {
    *--digit = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) out[0] = u'-';
}

}  // namespace

qsizetype FrequencyListLength(const glossomat::TWordFreqList& table) {
  const auto entries = static_cast<std::size_t>(table.Count());
  qsizetype length = 0;
  for (std::size_t i = 0; i < entries; ++i) {
    const auto entry = table.At(i);
    length += static_cast<qsizetype>(entry.word.size()) + kDashLength + DecimalLength(entry.count) +
              kLineBreakLength;
  }
  return length;
}

void WriteFrequencyList(const glossomat::TWordFreqList& table, char16_t* out) {
  const auto entries = static_cast<std::size_t>(table.Count());
  for (std::size_t i = 0; i < entries; ++i) {
    const auto entry = table.At(i);
    out = std::copy(entry.word.begin(), entry.word.end(), out);
    out = std::copy(kDash, kDash + kDashLength, out);
    const qsizetype digits = DecimalLength(entry.count);
    WriteDecimal(entry.count, digits, out);
    out += digits;
    *out++ = u'\r';
    *out++ = u'\n';
  }
}
