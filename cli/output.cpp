#include "output.h"

#include <utf8cpp/utf8.h>

#include <charconv>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "glossomat/base/cpu_features.h"
#include "utf8_of.h"

namespace glossomat::cli {

void Output::Flush() {
  if (used_ == 0) return;
  handOn_({buffer_.get(), used_});
  used_ = 0;
}

namespace {

#if defined(__SSE2__)

// SSE2 compares signed lanes: with the top bit flipped, unsigned order.
[[gnu::always_inline]] inline __m128i Flipped(__m128i units) {
  return _mm_xor_si128(units, _mm_set1_epi16(static_cast<short>(0x8000)));
}
[[gnu::always_inline]] inline __m128i FlippedLimit(int limit) {
  return _mm_set1_epi16(static_cast<short>(limit ^ 0x8000));
}
// A byte pair of the movemask for each lane below 0x80, or 0x80 to 0x7FF.
[[gnu::always_inline]] inline int AsciiLanes(__m128i flipped) {
  return _mm_movemask_epi8(_mm_cmplt_epi16(flipped, FlippedLimit(0x80)));
}
[[gnu::always_inline]] inline int TwoByteLanes(__m128i flipped) {
  return _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi16(flipped, FlippedLimit(0x7F)),
                                         _mm_cmplt_epi16(flipped, FlippedLimit(0x800))));
}
// Eight ASCII units as eight bytes at `out`.
[[gnu::always_inline]] inline void StoreAscii(__m128i units, char* out) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
}
// Eight two-byte units as sixteen bytes at `out`: each lane's lead
// 110xxxxx (its top five bits) low, its trail 10xxxxxx (the low six) high.
[[gnu::always_inline]] inline void StoreTwoByte(__m128i units, char* out) {
  const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0));
  const __m128i trail = _mm_slli_epi16(
      _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80)), 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(lead, trail));
}

#endif

// Encodes the units of `text` from `at` on, eight at a time while eight
// are all ASCII or all two-byte (Cyrillic among them); returns where it
// stopped. The last few units of a text of eight or more go with the
// eight that end it, those before them written again as they were: a
// word's tail costs one step, not one a unit. Writes only the bytes of
// the units it encodes.
[[gnu::always_inline]] inline std::size_t EncodeRuns(std::u16string_view text, std::size_t at,
                                                     char*& out) {
#if defined(__SSE2__)
  const auto load = [&text](std::size_t from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
  };
  for (; at + 8 <= text.size(); at += 8) {
    const __m128i units = load(at);
    const __m128i flipped = Flipped(units);
    if (AsciiLanes(flipped) == 0xFFFF) {
      StoreAscii(units, out);
      out += 8;
    } else if (TwoByteLanes(flipped) == 0xFFFF) {
      StoreTwoByte(units, out);
      out += 16;
    } else {
      return at;
    }
  }
  if (at == text.size() || text.size() < 8) return at;
  // Fewer than eight left: the last eight units, if all of one width, put
  // the overlapped ones' bytes back where they already are.
  const std::size_t last = text.size() - 8;
  const std::size_t overlap = at - last;
  const std::size_t left = text.size() - at;
  const __m128i units = load(last);
  const __m128i flipped = Flipped(units);
  if (AsciiLanes(flipped) == 0xFFFF) {
    StoreAscii(units, out - overlap);
    out += left;
    return text.size();
  }
  if (TwoByteLanes(flipped) == 0xFFFF) {
    StoreTwoByte(units, out - 2 * overlap);
    out += 2 * left;
    return text.size();
  }
#else
  (void)text;
  (void)out;
#endif
  return at;
}

}  // namespace

char* Output::EncodeUtf8(std::u16string_view text, char* out) {
  // The base's kernel row: the scalar one encodes a unit at a time.
  static const bool kWide = ActiveKernelPaths().row.sse2;
  for (std::size_t at = 0; at < text.size();) {
    if (kWide) at = EncodeRuns(text, at, out);
    if (at == text.size()) break;
    const char16_t unit = text[at];
    if (unit < 0x80) {
      *out++ = static_cast<char>(unit);
      ++at;
    } else if (unit < 0x800) {
      *out++ = static_cast<char>(0xC0 | (unit >> 6));
      *out++ = static_cast<char>(0x80 | (unit & 0x3F));
      ++at;
    } else {
      out = utf8::unchecked::append(NextCodePoint(text, at), out);
    }
  }
  return out;
}

void Output::AppendUtf8(std::u16string_view text) {
  // A long text in slices that fit the buffer, never between the two
  // units of a surrogate pair.
  while (text.size() > kSliceUnits) {
    std::size_t slice = kSliceUnits;
    if (IsHighSurrogate(text[slice - 1])) --slice;
    AppendUtf8(text.substr(0, slice));
    text.remove_prefix(slice);
  }
  char* const begin = Reserve(kMostBytesPerUnit * text.size());
  used_ += static_cast<std::size_t>(EncodeUtf8(text, begin) - begin);
  if (used_ >= kPieceBytes) Flush();
}

void Output::AppendListLine(std::u16string_view word, std::string_view separator,
                            std::int64_t count) {
  // A long word or separator goes by the pieces' own room checks.
  constexpr std::size_t kShortSeparator = 16;
  if (word.size() > kSliceUnits || separator.size() > kShortSeparator) {
    AppendUtf8(word);
    *this += separator;
    AppendDecimal(count);
    *this += "\n";
    return;
  }
  // The line at once, in one stretch of room.
  char* const begin =
      Reserve(kMostBytesPerUnit * word.size() + separator.size() + kMostDecimal + 1);
  char* end = EncodeUtf8(word, begin);
  // A few bytes: a loop costs less than a call of memcpy.
  for (const char byte : separator) *end++ = byte;
  end = WriteDecimal(count, end);
  *end++ = '\n';
  used_ += static_cast<std::size_t>(end - begin);
  if (used_ >= kPieceBytes) Flush();
}

char* Output::WriteDecimal(std::int64_t value, char* out) {
  // Most counts of a long list are single digits.
  if (value >= 0 && value < 10) {
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  return std::to_chars(out, out + kMostDecimal, value).ptr;
}

void Output::AppendDecimal(std::int64_t value) {
  char* const begin = Reserve(kMostDecimal);
  used_ += static_cast<std::size_t>(WriteDecimal(value, begin) - begin);
  if (used_ >= kPieceBytes) Flush();
}

}  // namespace glossomat::cli
