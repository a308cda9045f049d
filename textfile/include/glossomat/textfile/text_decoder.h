// Turns the bytes of a file or pipe into the text the window's editor would
// hold: UTF-16, every line break as CR LF. The text is handed out a part at a
// time, so that a file of any size is decoded in a fixed amount of memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "glossomat/textfile/decode_error.h"
#include "glossomat/textfile/encoding.h"

namespace glossomat::textfile {

class LegacyCodec;

// Decodes a stream fed in chunks of any size, in a forced encoding or in the
// one the bytes show:
// 1. a byte-order mark: UTF-8 (the mark is dropped), UTF-16LE or UTF-16BE;
//    without one, UTF-16 whose first kUtf16ProbeBytes read as Latin or
//    Cyrillic text (see LooksLikeUtf16);
// 2. UTF-8 when the bytes are valid UTF-8 (so ASCII is UTF-8);
// 3. otherwise windows-1251, KOI8-R, IBM866 or windows-1252 as detected;
// 4. otherwise (binary data, a damaged UTF-8 text) the UTF-8 error with the
//    offset of the first byte that breaks it.
// To stay within a fixed amount of memory, steps 2 and 3 look at a sample:
// the bytes from the first one outside ASCII, up to kSampleBytes of them.
// Text before it is ASCII, which all the encodings read alike, and is handed
// out at once; the sample is held back until the encoding is decided. A
// stream whose sample is valid UTF-8 is read as UTF-8 to its end, so that a
// later invalid byte is reported as a UTF-8 error.
// UTF-8 is validated; UTF-16 is taken as it stands; an 8-bit encoding must
// give text: no NUL or C0 controls but tab, LF, VT, FF and CR, nor a byte the
// encoding leaves unassigned. LF, CR LF and a lone CR all become CR LF.
class TextDecoder {
 public:
  static constexpr std::size_t kSampleBytes = 64 * 1024;
  // What UTF-16 without a byte-order mark is told from. Only a stream with
  // a byte 0x00..0x04 among its first four waits for them: no text in the
  // other encodings starts with such a control.
  static constexpr std::size_t kUtf16ProbeBytes = 4 * 1024;

  explicit TextDecoder(Encoding forced = Encoding::kAuto);
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // Feeds the next bytes; false once an error is known (see Error()).
  bool Feed(std::string_view bytes);
  // Ends the stream; false on an error.
  bool Finish();

  // The text decoded by the last call to Feed or Finish: the next part of the
  // whole text, possibly empty. A part may end inside a CR LF or a surrogate
  // pair; the next one goes on from there.
  std::u16string_view Decoded() const { return {text_.data(), textSize_}; }
  // Hands over the text of Decoded() in place of copying it: `part` becomes
  // that text, and its old buffer is kept for the next part.
  void TakeDecoded(std::u16string& part);
  // The error in English, as glossomat-cli prints it; empty if none.
  const std::string& Error() const { return errorText_; }
  // The same, as facts for a program to word itself.
  const DecodeError& Problem() const { return problem_; }
  // The encoding being read; kAuto until it is decided, which Finish does.
  Encoding encoding() const { return encoding_; }
  // Whether encoding() is an 8-bit one detected with another about as
  // likely, as on a word or two: worth a note that names the way to force it.
  bool IsWeakGuess() const { return weakGuess_; }

 private:
  enum class Stage { kStart, kProbingUtf16, kAsciiSoFar, kSampling, kDecided };

  bool Start(bool atEnd);
  bool DecideUtf16(bool atEnd);
  bool Continue(std::string_view bytes);
  bool FeedAscii(std::string_view bytes);
  bool DecideFromSample(bool atEnd);
  bool FeedUtf8(std::string_view bytes);
  // Decodes the bytes; with holdBackCutOff, a sequence cut off at their end
  // waits in pending_ for the next bytes.
  bool DecodeUtf8(std::string_view bytes, bool holdBackCutOff);
  // Appends the text of complete UTF-8 sequences; false if they are invalid.
  bool AppendUtf8(std::string_view bytes);
  void FeedUtf16(std::string_view bytes);
  void DecodeUtf16(std::string_view bytes);
  bool FeedLegacy(std::string_view bytes);
  void AppendNormalized(const char16_t* units, std::size_t count);
  // Room for `units` more code units of text, at its end.
  char16_t* TextRoom(std::size_t units);
  void AppendText(const char16_t* units, std::size_t count);
  bool Fail(DecodeError error);

  const bool forced_;
  Encoding encoding_;
  Stage stage_ = Stage::kStart;
  bool weakGuess_ = false;
  std::unique_ptr<LegacyCodec> legacy_;
  std::string pending_;         // bytes not yet decoded: the start, or a split sequence
  std::string sample_;          // bytes held back until the encoding is decided
  std::uint64_t consumed_ = 0;  // bytes before pending_ or sample_, the byte-order mark included
  // Where the bytes stop being UTF-8: reported when the 8-bit encoding
  // detected from the sample cannot read a later byte.
  std::uint64_t utf8ErrorOffset_ = 0;
  unsigned char utf8ErrorByte_ = 0;
  // Whether the ASCII before the sample holds a control that 8-bit text may not.
  bool asciiHasControl_ = false;
  // The last ASCII bytes before the sample: the start of the word the sample
  // starts in, which detection needs ("caf" of "café").
  std::string asciiContext_;
  bool afterCr_ = false;
  // The text of the last part: the first textSize_ units of text_, which
  // keeps its size from part to part so that it is never filled twice.
  std::u16string text_;
  std::size_t textSize_ = 0;
  std::u16string scratch_;  // the units before line breaks are normalised
  DecodeError problem_;
  std::string errorText_;
};

// Whether the start of a stream without a byte-order mark is UTF-16 in the
// given byte order: every unit is text (no controls but tab, LF, VT, FF and
// CR, no lone surrogates, no noncharacters U+FFFE, U+FFFF) and at least half
// of them are Latin or Cyrillic (U+0000..U+04FF), whose high byte 0x00..0x04
// no text in an 8-bit encoding or UTF-8 holds at every other place. `atEnd`:
// the bytes are the whole stream, so an odd count rules UTF-16 out.
bool LooksLikeUtf16(std::string_view bytes, bool bigEndian, bool atEnd);

}  // namespace glossomat::textfile
