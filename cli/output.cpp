#include "output.h"

#include <utf8cpp/utf8.h>

#include <charconv>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "utf8_of.h"

namespace glossomat::cli {

void Output::Flush() {
  if (used_ == 0) return;
  handOn_({buffer_.get(), used_});
  used_ = 0;
}

namespace {

// Encodes the units of `text` from `at` on, eight at a time while eight
// are all ASCII or all two-byte (Cyrillic among them); returns where it
// stopped.
[[gnu::always_inline]] inline std::size_t EncodeRuns(std::u16string_view text, std::size_t at,
                                                     char*& out) {
#if defined(__SSE2__)
  // SSE2 compares signed lanes: with the top bit flipped, unsigned order.
  const auto flippedLimit = [](int limit) {
    return _mm_set1_epi16(static_cast<short>(limit ^ 0x8000));
  };
  const __m128i kFlip = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i kAsciiEnd = flippedLimit(0x80);
  const __m128i kTwoByteFirst = flippedLimit(0x7F);
  const __m128i kTwoByteEnd = flippedLimit(0x800);
  for (; at + 8 <= text.size(); at += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i flipped = _mm_xor_si128(units, kFlip);
    if (_mm_movemask_epi8(_mm_cmplt_epi16(flipped, kAsciiEnd)) == 0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
      out += 8;
      continue;
    }
    const __m128i twoBytes = _mm_and_si128(_mm_cmpgt_epi16(flipped, kTwoByteFirst),
                                           _mm_cmplt_epi16(flipped, kTwoByteEnd));
    if (_mm_movemask_epi8(twoBytes) != 0xFFFF) break;
    // Each lane becomes its two bytes in order: the lead 110xxxxx (the top
    // five bits) low, the trail 10xxxxxx (the low six) high.
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0));
    const __m128i trail = _mm_slli_epi16(
        _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(lead, trail));
    out += 16;
  }
#else
  (void)text;
  (void)out;
#endif
  return at;
}

}  // namespace

void Output::AppendUtf8(std::u16string_view text) {
  // A long text in slices that fit the buffer, never between the two
  // units of a surrogate pair; at most three bytes a unit.
  constexpr std::size_t kSliceUnits = kPieceBytes / 3;
  while (text.size() > kSliceUnits) {
    std::size_t slice = kSliceUnits;
    if (IsHighSurrogate(text[slice - 1])) --slice;
    AppendUtf8(text.substr(0, slice));
    text.remove_prefix(slice);
  }
  char* const begin = Reserve(3 * text.size() + 16);
  char* end = begin;
  for (std::size_t at = 0; at < text.size();) {
    at = EncodeRuns(text, at, end);
    if (at == text.size()) break;
    const char16_t unit = text[at];
    if (unit < 0x80) {
      *end++ = static_cast<char>(unit);
      ++at;
    } else if (unit < 0x800) {
      *end++ = static_cast<char>(0xC0 | (unit >> 6));
      *end++ = static_cast<char>(0x80 | (unit & 0x3F));
      ++at;
    } else {
      end = utf8::unchecked::append(NextCodePoint(text, at), end);
    }
  }
  used_ += static_cast<std::size_t>(end - begin);
  if (used_ >= kPieceBytes) Flush();
}

void Output::AppendDecimal(std::int64_t value) {
  char* const begin = Reserve(20);
  const auto [end, error] = std::to_chars(begin, begin + 20, value);
  used_ += static_cast<std::size_t>(end - begin);
  if (used_ >= kPieceBytes) Flush();
}

}  // namespace glossomat::cli
