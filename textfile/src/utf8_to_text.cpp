#include "glossomat/textfile/utf8_to_text.h"

#include <utf8cpp/utf8.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "glossomat/base/cpu_features.h"
#include "glossomat/base/crlf_form.h"
#if defined(GLOSSOMAT_AVX2_UTF8)
#include "utf8_blocks_avx2.h"
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glossomat::textfile {
namespace {

// Writes one code unit that is not a line break.
inline void PutUnit(char16_t*& out, char16_t unit, bool& afterCr) {
  *out++ = unit;
  afterCr = false;
}

// Writes the text of one ASCII byte, a line break becoming CR LF unless it is
// the LF of a CR LF already written.
inline void PutAscii(char16_t*& out, unsigned byte, bool& afterCr) {
  out = PutInCrLfForm(static_cast<char16_t>(byte), afterCr, out);
}

// Whether eight bytes, read as a little-endian number, are four two-byte
// sequences: each a lead byte 110xxxxx with a continuation byte 10xxxxxx,
// and no lead C0 or C1 (those would be overlong).
inline bool IsFourTwoByteSequences(std::uint64_t eight) {
  if ((eight & 0xC0E0C0E0C0E0C0E0u) != 0x80C080C080C080C0u) return false;
  const std::uint64_t leadBits = eight & 0x001E001E001E001Eu;  // zero in a lane for C0 or C1
  return ((leadBits - 0x0001000100010001u) & ~leadBits & 0x8000800080008000u) == 0;
}

#if defined(__SSE2__)
// Writes the 16 bytes at `in` widened to 16 code units and returns a bit for
// each byte that is not plain ASCII text (a byte of 0x80 or above, CR or LF):
// the units up to the lowest such bit are the text, the rest is overwritten.
inline unsigned WidenAscii16(const unsigned char* in, char16_t* out) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
  const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(bytes, breaks)));
}
#endif

}  // namespace

std::optional<std::size_t> Utf8ToText(std::string_view bytes, char16_t* out, bool& afterCr) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = in + bytes.size();
  char16_t* const start = out;
  // The base's kernel row picks the paths, so that GLOSSOMAT_SCAN=scalar
  // runs the plain decoding too.
  [[maybe_unused]] static const KernelRow& kKernel = ActiveKernelPaths().row;
  while (in < end) {
#if defined(GLOSSOMAT_AVX2_UTF8)
    // Most text is ASCII and two-byte sequences mixed word by word, with
    // line breaks, which the block decoder takes 16 bytes at a time; what it
    // stops at is decoded below, one step, and then it takes over again.
    if (kKernel.avx2 && DecodeUtf8BlocksAvx2(in, end, out, afterCr) && in == end) break;
#endif
    const unsigned byte = *in;
    if (byte < 0x80) {
#if defined(__SSE2__)
      // ASCII comes in runs: 16 bytes at a time up to the next byte that
      // needs a look of its own.
      if (kKernel.sse2 && end - in >= 16) {
        const unsigned special = WidenAscii16(in, out);
        const auto plain = special == 0 ? 16 : __builtin_ctz(special);
        if (plain > 0) {
          in += plain;
          out += plain;
          afterCr = false;
          continue;
        }
      }
#endif
      PutAscii(out, byte, afterCr);
      ++in;
      continue;
    }
    // Two-byte sequences (Cyrillic among them): four at a time while they
    // last, then one.
    if constexpr (std::endian::native == std::endian::little) {
      const unsigned char* const first = in;
      while (end - in >= 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, in, 8);
        if (!IsFourTwoByteSequences(eight)) break;
        // Each 16-bit lane holds a lead byte and its continuation byte.
        const std::uint64_t units =
            ((eight & 0x001F001F001F001Fu) << 6) | ((eight >> 8) & 0x003F003F003F003Fu);
        std::memcpy(out, &units, 8);
        in += 8;
        out += 4;
        afterCr = false;
      }
      if (in != first) continue;
    }
    if (byte >= 0xC2 && byte < 0xE0 && end - in >= 2 &&
        IsUtf8Continuation(static_cast<char>(in[1]))) {
      PutUnit(out, static_cast<char16_t>(((byte & 0x1F) << 6) | (in[1] & 0x3Fu)), afterCr);
      in += 2;
      continue;
    }
    // Anything else is validated the thorough way, one sequence at a time.
    const char* next = reinterpret_cast<const char*>(in);
    std::uint32_t codePoint = 0;
    if (utf8::internal::validate_next(next, reinterpret_cast<const char*>(end), codePoint) !=
        utf8::internal::UTF8_OK) {
      return std::nullopt;
    }
    in = reinterpret_cast<const unsigned char*>(next);
    if (codePoint > 0xFFFF) {
      *out++ = static_cast<char16_t>(0xD7C0 + (codePoint >> 10));
      codePoint = 0xDC00 + (codePoint & 0x3FF);
    }
    PutUnit(out, static_cast<char16_t>(codePoint), afterCr);
  }
  return static_cast<std::size_t>(out - start);
}

std::size_t AsciiPrefix(std::string_view bytes, bool& control) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = begin + bytes.size();
  const auto* in = begin;
  unsigned controls = 0;
#if defined(__SSE2__)
  static const bool kWide = ActiveKernelPaths().row.sse2;
  for (; kWide && end - in >= 16; in += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const auto outside = static_cast<unsigned>(_mm_movemask_epi8(chunk));
    // Below U+0020 but not tab to CR: as signed bytes, 0x80 and above are
    // negative too, and are masked off by `outside`.
    const __m128i low = _mm_cmplt_epi8(chunk, _mm_set1_epi8(0x20));
    const __m128i allowed = _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8('\t' - 1)),
                                          _mm_cmplt_epi8(chunk, _mm_set1_epi8('\r' + 1)));
    const auto bad = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(allowed, low)));
    if (outside != 0) {
      const auto ascii = static_cast<unsigned>(__builtin_ctz(outside));
      controls |= bad & ((1u << ascii) - 1);
      in += ascii;
      control |= controls != 0;
      return static_cast<std::size_t>(in - begin);
    }
    controls |= bad;
  }
#endif
  for (; in < end && *in < 0x80; ++in) {
    controls |= *in < 0x20 && (*in < '\t' || *in > '\r');
  }
  control |= controls != 0;
  return static_cast<std::size_t>(in - begin);
}

std::size_t CompleteUtf8Prefix(std::string_view bytes) {
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    if (IsUtf8Continuation(bytes[size - back])) continue;  // look further back
    const std::size_t length = Utf8LeadLength(bytes[size - back]);
    return length > back ? size - back : size;
  }
  return size;
}

std::size_t ValidSequenceLength(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace glossomat::textfile
