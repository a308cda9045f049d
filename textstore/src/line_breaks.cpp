/*
 * Brings incoming text to the store's form, in which a line break is a CR LF pair. CrLfLength
 * measures the result first, so that WriteWithCrLf can fill a space of exactly that size.
 * FittingPrefixLength goes the other way and finds how much of a text fits a given room, with
 * StepAt supplying the same costs.
 */
#include "glossomat/textstore/line_breaks.h"

#include <algorithm>

namespace glossomat::textstore {

namespace {

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// One step through incoming text: the units it takes and what they cost in
// the store.
struct Step {
  std::size_t units;
  std::size_t cost;
};

Step StepAt(std::u16string_view text, std::size_t i) {
  const char16_t unit = text[i];
  const bool hasNext = i + 1 < text.size();
  if (unit == kCr) return hasNext && text[i + 1] == kLf ? Step{2, 2} : Step{1, 2};
  if (unit == kLf) return {1, 2};
  // A surrogate pair is one step, so a cut cannot split it; an unpaired half counts as a single
  // unit.
  if (IsHighSurrogate(unit) && hasNext && IsLowSurrogate(text[i + 1])) return {2, 2};
  return {1, 1};
}

}  // namespace

std::size_t CrLfLength(std::u16string_view text) {
  std::size_t length = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // Only a lone CR or LF adds a unit: "a\nb" grows from 3 to 4, "a\r\nb" stays at 4.
    if (unit == kLf && (i == 0 || text[i - 1] != kCr)) ++length;
    if (unit == kCr && (i + 1 == text.size() || text[i + 1] != kLf)) ++length;
  }
  return length;
}

// Needs room for CrLfLength(text) units at `out`, and returns the end of what it wrote.
char16_t* WriteWithCrLf(std::u16string_view text, char16_t* out) {
  std::size_t from = 0;
  while (from < text.size()) {
    // Runs without a line break, or with CR LF pairs only, go across whole.
    std::size_t i = from;
    while (i < text.size() && text[i] != kCr && text[i] != kLf) ++i;
    if (i < text.size() && text[i] == kCr && i + 1 < text.size() && text[i + 1] == kLf) {
      out = std::copy(text.begin() + static_cast<std::ptrdiff_t>(from),
                      text.begin() + static_cast<std::ptrdiff_t>(i + 2), out);
      from = i + 2;
      continue;
    }
    out = std::copy(text.begin() + static_cast<std::ptrdiff_t>(from),
                    text.begin() + static_cast<std::ptrdiff_t>(i), out);
    if (i == text.size()) break;
    *out++ = kCr;
    *out++ = kLf;
    from = i + 1;
  }
  return out;
}

std::size_t FittingPrefixLength(std::u16string_view text, std::size_t room) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const Step step = StepAt(text, i);
    // For "a\nb" and room 2, "a" uses 1 and the break would need 2 more, so the result is 1.
    if (used + step.cost > room) break;
    used += step.cost;
    i += step.units;
  }
  return i;
}

}  // namespace glossomat::textstore
