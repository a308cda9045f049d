#include "detect_encoding.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "glossomat/textfile/utf8_to_text.h"
#include "legacy_codec.h"
#include "text_likeness.h"

namespace glossomat::textfile {
namespace {

constexpr std::array<Encoding, 4> kLegacyEncodings = {Encoding::kWindows1251, Encoding::kKoi8R,
                                                      Encoding::kIbm866, Encoding::kWindows1252};

// Of the same order as the likeness of one letter read right against one
// read wrong.
constexpr double kDetectorWeightPerByte = 1.0;

// Below this many bytes outside ASCII the detector's answer counts for less
// than in proportion: it takes "Ёж" in windows-1251 for IBM866.
constexpr double kDetectorTrustedBytes = 16;

// A lead of less than about one short Russian word's letter over the next
// candidate: both readings are about as likely.
constexpr double kWeakLead = 4.0;

// How much of the sample the detector and the likeness judge read.
constexpr std::size_t kJudgedBytes = 16 * 1024;

// Whether `bytes` are the start of a valid sequence that the end cuts off, as
// at the end of a truncated file: no evidence either way.
bool IsCutOffSequence(std::string_view bytes) {
  if (bytes.size() >= 4) return false;
  std::string padded(bytes);
  while (padded.size() < 4) padded += '\xBF';  // the largest continuation byte
  const std::size_t length = ValidSequenceLength(padded);
  return length > bytes.size() && ValidSequenceLength(padded.substr(0, length)) == length;
}

// The code point of a valid sequence of `sequence.size()` bytes.
char32_t CodePointOf(std::string_view sequence) {
  const auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(sequence[i]));
  };
  switch (sequence.size()) {
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return 0x10000;  // four bytes
  }
}

// Characters of Russian or Western prose: letters up to Cyrillic, and
// punctuation and symbols such as «—», «…», «€» and «№». The three-byte
// sequences that IBM866 forms by chance ("Щука" holds one) stand for
// characters of other scripts.
bool IsProseCodePoint(char32_t c) {
  return c < 0x800 || (c >= 0x2000 && c < 0x2200);
}

std::optional<Encoding> EncodingOfDetectorName(std::string_view name) {
  if (name == "WINDOWS-1251") return Encoding::kWindows1251;
  if (name == "KOI8-R") return Encoding::kKoi8R;
  if (name == "IBM866") return Encoding::kIbm866;
  if (name == "WINDOWS-1252") return Encoding::kWindows1252;
  return std::nullopt;
}

std::string DetectorAnswer(std::string_view sample) {
  const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
      uchardet_new(), uchardet_delete);
  if (!detector || uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0) {
    return {};
  }
  uchardet_data_end(detector.get());
  return uchardet_get_charset(detector.get());
}

}  // namespace

bool LooksLikeDamagedUtf8(std::string_view bytes) {
  std::size_t valid = 0, invalid = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = ValidSequenceLength(bytes.substr(i));
    if (length == 0 && IsCutOffSequence(bytes.substr(i))) break;
    valid += length > 0 && IsProseCodePoint(CodePointOf(bytes.substr(i, length)));
    invalid += length == 0;
    i += length == 0 ? 1 : length;
  }
  // 8-bit text breaks UTF-8 at nearly every letter and forms a valid sequence
  // only now and then (IBM866 most often: one for seven breaks in Russian
  // prose); a damaged UTF-8 text breaks in a few places.
  return valid > 0 && valid >= invalid;
}

std::optional<Encoding> DetectLegacyEncoding(std::string_view sample, bool* weak) {
  // The detector and the likeness judge read a few pages of the sample,
  // which tell Russian or English prose apart as surely as the whole and
  // cost a quarter as much; every candidate must still read all of it.
  const std::string_view judged = sample.substr(0, kJudgedBytes);
  std::optional<Encoding> best;
  double bestScore = 0;
  std::optional<double> runnerUpScore;
  // The detector's answer is strong evidence on a long text and a guess on a
  // short one (it takes "СССР" in windows-1251 for windows-1252), so it adds
  // to the likeness of its choice in proportion to the letters it saw.
  const std::optional<Encoding> detected = EncodingOfDetectorName(DetectorAnswer(judged));
  const auto nonAscii =
      static_cast<double>(std::count_if(judged.begin(), judged.end(), [](char byte) {
        return static_cast<unsigned char>(byte) >= 0x80;
      }));
  const double detectorWeight =
      kDetectorWeightPerByte * nonAscii * std::min(1.0, nonAscii / kDetectorTrustedBytes);
  std::u16string text(judged.size(), u'\0');
  for (const Encoding candidate : kLegacyEncodings) {
    const LegacyCodec codec(candidate);
    if (codec.TextPrefix(sample) != sample.size()) continue;
    codec.Decode(judged, text.data());
    const double score = TextLikeness(text) + (candidate == detected ? detectorWeight : 0.0);
    if (!best || score > bestScore) {
      if (best) runnerUpScore = bestScore;
      best = candidate;
      bestScore = score;
    } else if (!runnerUpScore || score > *runnerUpScore) {
      runnerUpScore = score;
    }
  }
  if (weak) *weak = runnerUpScore && bestScore - *runnerUpScore < kWeakLead;
  return best;
}

}  // namespace glossomat::textfile
