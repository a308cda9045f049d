#include "glossomat/textfile/text_decoder.h"

#include <utf8cpp/utf8.h>
#include <algorithm>
#include <utility>

#include "detect_encoding.h"
#include "glossomat/base/crlf_form.h"
#include "glossomat/textfile/utf8_to_text.h"
#include "legacy_codec.h"

namespace glossomat::textfile {
namespace {

// The bytes decoded into one stretch of room (see AppendUtf8, FeedLegacy).
constexpr std::size_t kUtf8PieceBytes = 16 * 1024;
constexpr std::size_t kLegacyPieceBytes = 16 * 1024;

// Enough ASCII before the sample to hold the start of a word.
constexpr std::size_t kAsciiContextBytes = 32;

// Enough bytes to see the byte-order marks and whether UTF-16 may follow.
constexpr std::size_t kUtf16ProbeStartBytes = 4;

// The units that tell UTF-16 (see LooksLikeUtf16).
constexpr char16_t kDeleteUnit = u'\u007F';
constexpr char16_t kLastC1Control = u'\u009F';
constexpr char16_t kLastCyrillic = u'\u04FF';
constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kHighSurrogateLast = 0xDBFF;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kLowSurrogateLast = 0xDFFF;
constexpr char16_t kNoncharacterFffe = u'\uFFFE';

// The high byte of a Latin or Cyrillic unit, a control in every other encoding.
bool IsUtf16HighByte(char byte) {
  return static_cast<unsigned char>(byte) <= 0x04;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// The byte-order mark that a forced encoding drops, if the bytes start with it.
std::string_view ForcedBom(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8:
      return kUtf8Bom;
    case Encoding::kUtf16Le:
      return kUtf16LeBom;
    case Encoding::kUtf16Be:
      return kUtf16BeBom;
    default:
      return {};
  }
}

}  // namespace

TextDecoder::TextDecoder(Encoding forced) : forced_(forced != Encoding::kAuto), encoding_(forced) {
  if (IsLegacy(forced)) legacy_ = std::make_unique<LegacyCodec>(forced);
}

TextDecoder::~TextDecoder() = default;

bool TextDecoder::Fail(DecodeError error) {
  problem_ = error;
  errorText_ = EnglishMessage(error);
  return false;
}

bool TextDecoder::Feed(std::string_view bytes) {
  textSize_ = 0;
  if (problem_) return false;
  if (stage_ != Stage::kStart) return Continue(bytes);
  pending_.append(bytes);
  if (pending_.size() < kUtf16ProbeStartBytes) return true;  // too few bytes to tell yet
  return Start(/*atEnd=*/false);
}

bool TextDecoder::Start(bool atEnd) {
  const std::string_view start = pending_;
  std::size_t bom = 0;
  if (forced_) {
    const std::string_view mark = ForcedBom(encoding_);
    if (!mark.empty() && start.starts_with(mark)) bom = mark.size();
  } else if (start.starts_with(kUtf16LeBom)) {
    encoding_ = Encoding::kUtf16Le;
    bom = kUtf16LeBom.size();
  } else if (start.starts_with(kUtf16BeBom)) {
    encoding_ = Encoding::kUtf16Be;
    bom = kUtf16BeBom.size();
  } else if (start.starts_with(kUtf8Bom)) {
    encoding_ = Encoding::kUtf8;
    bom = kUtf8Bom.size();
  }
  if (encoding_ == Encoding::kAuto) {
    const std::string_view first = start.substr(0, kUtf16ProbeStartBytes);
    if (std::any_of(first.begin(), first.end(), IsUtf16HighByte)) {
      stage_ = Stage::kProbingUtf16;
      return pending_.size() < kUtf16ProbeBytes && !atEnd ? true : DecideUtf16(atEnd);
    }
  }
  stage_ = encoding_ == Encoding::kAuto ? Stage::kAsciiSoFar : Stage::kDecided;
  const std::string rest = pending_.substr(bom);
  pending_.clear();
  consumed_ = bom;
  return Continue(rest);
}

bool TextDecoder::DecideUtf16(bool atEnd) {
  const std::string_view probe = std::string_view(pending_).substr(0, kUtf16ProbeBytes);
  const bool probeIsAll = atEnd && probe.size() == pending_.size();
  if (LooksLikeUtf16(probe, /*bigEndian=*/false, probeIsAll)) {
    encoding_ = Encoding::kUtf16Le;
  } else if (LooksLikeUtf16(probe, /*bigEndian=*/true, probeIsAll)) {
    encoding_ = Encoding::kUtf16Be;
  }
  stage_ = encoding_ == Encoding::kAuto ? Stage::kAsciiSoFar : Stage::kDecided;
  const std::string rest = std::exchange(pending_, {});
  return Continue(rest);
}

bool TextDecoder::Continue(std::string_view bytes) {
  switch (stage_) {
    case Stage::kStart:
      break;
    case Stage::kProbingUtf16:
      pending_.append(bytes);
      return pending_.size() < kUtf16ProbeBytes || DecideUtf16(/*atEnd=*/false);
    case Stage::kAsciiSoFar:
      return FeedAscii(bytes);
    case Stage::kSampling: {
      // The sample ends at kSampleBytes however the bytes arrive, so that
      // the encoding decided never depends on the size of the reads.
      const std::size_t room = kSampleBytes - sample_.size();
      sample_.append(bytes.substr(0, room));
      if (sample_.size() < kSampleBytes) return true;
      if (!DecideFromSample(/*atEnd=*/false)) return false;
      return bytes.size() <= room || Continue(bytes.substr(room));
    }
    case Stage::kDecided:
      if (encoding_ == Encoding::kUtf8) return FeedUtf8(bytes);
      if (legacy_) return FeedLegacy(bytes);
      FeedUtf16(bytes);
      return true;
  }
  return true;
}

bool TextDecoder::FeedAscii(std::string_view bytes) {
  const std::size_t ascii = AsciiPrefix(bytes, asciiHasControl_);
  asciiContext_.append(bytes.substr(ascii > kAsciiContextBytes ? ascii - kAsciiContextBytes : 0,
                                    std::min(ascii, kAsciiContextBytes)));
  if (asciiContext_.size() > kAsciiContextBytes) {
    asciiContext_.erase(0, asciiContext_.size() - kAsciiContextBytes);
  }
  AppendUtf8(bytes.substr(0, ascii));  // ASCII is valid UTF-8
  consumed_ += ascii;
  if (ascii == bytes.size()) return true;
  stage_ = Stage::kSampling;
  return Continue(bytes.substr(ascii));
}

bool TextDecoder::DecideFromSample(bool atEnd) {
  const std::string sample = std::exchange(sample_, {});
  stage_ = Stage::kDecided;
  encoding_ = Encoding::kUtf8;
  // Before the end, a sequence cut off at the end of the sample may go on.
  const std::string_view whole(sample.data(), atEnd ? sample.size() : CompleteUtf8Prefix(sample));
  const auto invalid = utf8::find_invalid(whole.begin(), whole.end());
  if (invalid != whole.end()) {
    utf8ErrorOffset_ = consumed_ + static_cast<std::uint64_t>(invalid - whole.begin());
    utf8ErrorByte_ = static_cast<unsigned char>(*invalid);
    std::optional<Encoding> legacy;
    if (!asciiHasControl_ && !LooksLikeDamagedUtf8(sample)) {
      legacy = DetectLegacyEncoding(asciiContext_ + sample, &weakGuess_);
    }
    if (legacy) {
      encoding_ = *legacy;
      legacy_ = std::make_unique<LegacyCodec>(*legacy);
      return FeedLegacy(sample);
    }
  }
  // Valid UTF-8, or bytes that no encoding reads: UTF-8 then tells where
  // they break it.
  return FeedUtf8(sample);
}

bool TextDecoder::FeedUtf8(std::string_view bytes) {
  if (!pending_.empty()) {
    // Completes the sequence cut off at the end of the last bytes on its own,
    // so that the new bytes are decoded where they lie.
    // A byte that cannot continue it ends it early; decoding then refuses it.
    const std::size_t length = Utf8LeadLength(pending_.front());
    while (pending_.size() < length && !bytes.empty() && IsUtf8Continuation(bytes.front())) {
      pending_ += bytes.front();
      bytes.remove_prefix(1);
    }
    if (pending_.size() < length && bytes.empty()) return true;  // still cut off
    const std::string sequence = std::exchange(pending_, {});
    if (!DecodeUtf8(sequence, /*holdBackCutOff=*/false)) return false;
  }
  return DecodeUtf8(bytes, /*holdBackCutOff=*/true);
}

bool TextDecoder::DecodeUtf8(std::string_view bytes, bool holdBackCutOff) {
  const std::size_t complete = holdBackCutOff ? CompleteUtf8Prefix(bytes) : bytes.size();
  const std::string_view whole = bytes.substr(0, complete);
  if (!AppendUtf8(whole)) {
    // The exact place of an error is looked up only once there is one.
    const auto bad = utf8::find_invalid(whole.begin(), whole.end());
    const auto offset = consumed_ + static_cast<std::uint64_t>(bad - whole.begin());
    return Fail({DecodeError::Kind::kInvalidUtf8, offset, static_cast<unsigned char>(*bad)});
  }
  consumed_ += complete;
  pending_.assign(bytes.substr(complete));
  return true;
}

bool TextDecoder::AppendUtf8(std::string_view bytes) {
  // A piece at a time, so that the room kept for line breaks (two units a
  // byte) stays small beside the text; pieces are cut before a byte that
  // starts a sequence, which splits no valid one.
  const std::size_t sizeBefore = textSize_;
  bool afterCr = afterCr_;
  while (!bytes.empty()) {
    std::size_t cut = std::min(bytes.size(), kUtf8PieceBytes);
    while (cut < bytes.size() && cut > 0 && IsUtf8Continuation(bytes[cut])) --cut;
    if (cut == 0) cut = std::min(bytes.size(), kUtf8PieceBytes);  // no sequence starts: invalid
    const std::string_view piece = bytes.substr(0, cut);
    const std::optional<std::size_t> units =
        Utf8ToText(piece, TextRoom(Utf8ToTextRoom(piece.size())), afterCr);
    if (!units) {
      textSize_ = sizeBefore;
      return false;
    }
    textSize_ += *units;
    bytes.remove_prefix(cut);
  }
  afterCr_ = afterCr;
  return true;
}

void TextDecoder::FeedUtf16(std::string_view bytes) {
  if (!pending_.empty() && !bytes.empty()) {
    // The odd byte left over from the last bytes and the first new one.
    const char unit[2] = {pending_.front(), bytes.front()};
    pending_.clear();
    bytes.remove_prefix(1);
    DecodeUtf16(std::string_view(unit, 2));
  }
  DecodeUtf16(bytes);
}

void TextDecoder::DecodeUtf16(std::string_view bytes) {
  const std::size_t units = bytes.size() / 2;
  if (scratch_.size() < units) scratch_.resize(units);
  const bool bigEndian = encoding_ == Encoding::kUtf16Be;
  for (std::size_t i = 0; i < units; ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    scratch_[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  AppendNormalized(scratch_.data(), units);
  consumed_ += units * 2;
  pending_.append(bytes.substr(units * 2));
}

bool TextDecoder::FeedLegacy(std::string_view bytes) {
  // A piece at a time, so that the room for its worst case (every byte a
  // line break made CR LF) stays small beside the text.
  const std::size_t sizeBefore = textSize_;
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, kLegacyPieceBytes);
    const LegacyCodec::TextRun run =
        legacy_->DecodeToText(piece, TextRoom(2 * piece.size()), afterCr_);
    textSize_ += run.units;
    consumed_ += run.bytes;
    if (run.bytes < piece.size()) {
      textSize_ = sizeBefore;
      // A detected encoding was a guess that these bytes disprove: what the
      // user needs to know is where the file stops being UTF-8.
      if (!forced_) {
        return Fail({DecodeError::Kind::kInvalidUtf8, utf8ErrorOffset_, utf8ErrorByte_});
      }
      return Fail({DecodeError::Kind::kInvalidInEncoding, consumed_,
                   static_cast<unsigned char>(piece[run.bytes]), encoding_});
    }
    bytes.remove_prefix(piece.size());
  }
  return true;
}

void TextDecoder::TakeDecoded(std::u16string& part) {
  text_.resize(textSize_);
  std::swap(text_, part);
  textSize_ = 0;
}

char16_t* TextDecoder::TextRoom(std::size_t units) {
  if (text_.size() < textSize_ + units) text_.resize(textSize_ + units);
  return text_.data() + textSize_;
}

void TextDecoder::AppendText(const char16_t* units, std::size_t count) {
  std::copy_n(units, count, TextRoom(count));
  textSize_ += count;
}

void TextDecoder::AppendNormalized(const char16_t* units, std::size_t count) {
  // Copies runs without line breaks whole; only CR and LF need a look.
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t c = units[i];
    if (c > u'\r' || (c != u'\r' && c != u'\n')) continue;
    if (i > runStart) afterCr_ = false;  // a unit of the run came after the CR
    AppendText(units + runStart, i - runStart);
    runStart = i + 1;
    char16_t lineBreak[2];
    const char16_t* const end = PutInCrLfForm(c, afterCr_, lineBreak);
    AppendText(lineBreak, static_cast<std::size_t>(end - lineBreak));
  }
  if (runStart < count) {
    AppendText(units + runStart, count - runStart);
    afterCr_ = false;
  }
}

bool TextDecoder::Finish() {
  textSize_ = 0;
  if (problem_) return false;
  if (stage_ == Stage::kStart && !Start(/*atEnd=*/true)) return false;
  if (stage_ == Stage::kProbingUtf16 && !DecideUtf16(/*atEnd=*/true)) return false;
  if (stage_ == Stage::kSampling && !DecideFromSample(/*atEnd=*/true)) return false;
  if (stage_ == Stage::kAsciiSoFar) encoding_ = Encoding::kUtf8;  // ASCII is UTF-8
  if (pending_.empty()) return true;
  if (encoding_ == Encoding::kUtf8) {
    return Fail(
        {DecodeError::Kind::kCutOffUtf8, consumed_, static_cast<unsigned char>(pending_.front())});
  }
  return Fail({DecodeError::Kind::kOddUtf16, consumed_,
               static_cast<unsigned char>(pending_.front()), encoding_});
}

bool LooksLikeUtf16(std::string_view bytes, bool bigEndian, bool atEnd) {
  if (atEnd && bytes.size() % 2 != 0) return false;
  const std::size_t units = bytes.size() / 2;
  std::size_t latinOrCyrillic = 0;
  bool afterHighSurrogate = false;
  for (std::size_t i = 0; i < units; ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    const auto unit =
        static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    const bool lowSurrogate = unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast;
    if (afterHighSurrogate != lowSurrogate) return false;
    afterHighSurrogate = unit >= kHighSurrogateFirst && unit <= kHighSurrogateLast;
    if (unit < u' ' && (unit < u'\t' || unit > u'\r')) return false;
    if ((unit >= kDeleteUnit && unit <= kLastC1Control) || unit >= kNoncharacterFffe) return false;
    if (unit <= kLastCyrillic) ++latinOrCyrillic;
  }
  // A pair cut off by the end of the probe may go on; by the end of the stream, not.
  if (afterHighSurrogate && atEnd) return false;
  return latinOrCyrillic > 0 && 2 * latinOrCyrillic >= units;
}

}  // namespace glossomat::textfile
