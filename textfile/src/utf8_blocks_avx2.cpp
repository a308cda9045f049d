#include "utf8_blocks_avx2.h"

#include <immintrin.h>

#include <array>
#include <cstdint>

#include "glossomat/base/crlf_form.h"

namespace glossomat::textfile {
namespace {

// For each set of dropped 16-bit lanes among eight (bit i: lane i), the
// byte shuffle that moves the kept lanes, in order, to the front.
constexpr std::array<std::array<std::uint8_t, 16>, 256> MakeKeepShuffles() {
  std::array<std::array<std::uint8_t, 16>, 256> shuffles{};
  for (unsigned dropped = 0; dropped < 256; ++dropped) {
    unsigned kept = 0;
    for (unsigned lane = 0; lane < 8; ++lane) {
      if ((dropped >> lane) & 1) continue;
      shuffles[dropped][2 * kept] = static_cast<std::uint8_t>(2 * lane);
      shuffles[dropped][2 * kept + 1] = static_cast<std::uint8_t>(2 * lane + 1);
      ++kept;
    }
    for (unsigned byte = 2 * kept; byte < 16; ++byte) shuffles[dropped][byte] = 0x80;
  }
  return shuffles;
}

alignas(16) constexpr auto kKeepShuffles = MakeKeepShuffles();

// Writes the eight units of `units` whose lanes are not in `dropped`, in order.
inline void StoreKept(__m128i units, unsigned dropped, char16_t* out) {
  const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(&kKeepShuffles[dropped]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(units, shuffle));
}

// The units of eight bytes, each lane holding a byte widened and the byte
// after it: ASCII stays as it is, a lead byte takes its continuation byte's
// six bits (the continuation's own lane is dropped later).
inline __m128i UnitsOf(__m128i bytes, __m128i next) {
  const __m128i lead = _mm_cmpgt_epi16(bytes, _mm_set1_epi16(0x7F));
  const __m128i joined = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0x1F)), 6),
                                      _mm_and_si128(next, _mm_set1_epi16(0x3F)));
  return _mm_blendv_epi8(bytes, joined, lead);
}

}  // namespace

bool DecodeUtf8BlocksAvx2(const unsigned char*& inAt, const unsigned char* end, char16_t*& outAt,
                          bool& afterCr) {
  // Kept in locals: a vector store may alias anything, the references too.
  const unsigned char* in = inAt;
  char16_t* out = outAt;
  while (end - in >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    const auto breaks = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))));
    if ((high | breaks) == 0) {
      // Plain ASCII, as English is, is only widened.
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_cvtepu8_epi16(bytes));
      out += 16;
      in += 16;
      afterCr = false;
      continue;
    }
    // As signed bytes: continuations 0x80-0xBF are below -64, two-byte
    // leads 0xC2-0xDF lie in -62..-33 (0xC0 and 0xC1 would be overlong).
    const auto continuations =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(-64))));
    const auto leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
        _mm_cmpgt_epi8(bytes, _mm_set1_epi8(-63)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(-32)))));
    // Where the block stops being plain: a line break, any other byte of
    // 0x80 or above, a continuation without its lead, or a lead without its
    // continuation (one in the last lane included: its continuation is in
    // the next block, which starts with it).
    const unsigned others = high & ~(continuations | leads);
    const unsigned orphans = continuations & ~(leads << 1);
    const unsigned unfinished = leads & ~(continuations >> 1);
    const unsigned stop = breaks | others | orphans | unfinished;
    // A whole block is the common case, and is kept free of the stop's
    // position, so that the next load need not wait for it.
    const unsigned plain = stop == 0 ? 16 : static_cast<unsigned>(__builtin_ctz(stop));
    if (plain == 0) {
      // A line break is put in CR LF form here, so that lines of text do not
      // leave the loop at every end.
      const unsigned char byte = *in;
      if (byte != '\r' && byte != '\n') break;
      out = PutInCrLfForm(static_cast<char16_t>(byte), afterCr, out);
      ++in;
      continue;
    }

    const __m128i zero = _mm_setzero_si128();
    const __m128i next = _mm_srli_si128(bytes, 1);
    const __m128i low = UnitsOf(_mm_unpacklo_epi8(bytes, zero), _mm_unpacklo_epi8(next, zero));
    const __m128i upper = UnitsOf(_mm_unpackhi_epi8(bytes, zero), _mm_unpackhi_epi8(next, zero));
    // A continuation's lane is dropped; so are the lanes past the plain
    // prefix, which are written but not counted.
    const unsigned dropped = stop == 0 ? continuations : continuations | ~((1u << plain) - 1);
    const unsigned lowDropped = dropped & 0xFFu;
    const unsigned upperDropped = (dropped >> 8) & 0xFFu;
    StoreKept(low, lowDropped, out);
    out += 8 - _mm_popcnt_u32(lowDropped);
    StoreKept(upper, upperDropped, out);
    out += 8 - _mm_popcnt_u32(upperDropped);
    afterCr = false;
    if (stop != 0) {
      in += plain;
      continue;
    }
    in += 16;
  }
  const bool decoded = in != inAt;
  inAt = in;
  outAt = out;
  return decoded;
}

}  // namespace glossomat::textfile
