// Turns the bytes of a file or pipe into the text the window's editor would
// hold: UTF-16, every line break as CR LF. The text is handed out a part at a
// time, so that a file of any size is decoded in a fixed amount of memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glossomat::cli {

// Decodes a stream fed in chunks of any size. The first bytes decide the
// encoding: a UTF-16LE or UTF-16BE byte-order mark, otherwise UTF-8 (with its
// byte-order mark dropped). UTF-8 is validated; UTF-16 is taken as it stands.
// LF, CR LF and a lone CR all become CR LF.
class TextDecoder {
 public:
  // Feeds the next bytes; false once an error is known (see Error()).
  bool Feed(std::string_view bytes);
  // Ends the stream; false on an error.
  bool Finish();

  // The text decoded by the last call to Feed or Finish: the next part of the
  // whole text, possibly empty. A part may end inside a CR LF or a surrogate
  // pair; the next one goes on from there.
  std::u16string_view Decoded() const { return text_; }
  const std::string& Error() const { return error_; }

 private:
  enum class Encoding { kUndecided, kUtf8, kUtf16Le, kUtf16Be };

  bool DecideEncoding();
  bool FeedUtf8(std::string_view bytes);
  // Decodes the bytes; with holdBackCutOff, a sequence cut off at their end
  // waits in pending_ for the next bytes.
  bool DecodeUtf8(std::string_view bytes, bool holdBackCutOff);
  void FeedUtf16(std::string_view bytes);
  void DecodeUtf16(std::string_view bytes);
  void AppendNormalized(const char16_t* units, std::size_t count);
  bool Fail(std::string message);

  Encoding encoding_ = Encoding::kUndecided;
  std::string pending_;         // bytes not yet decoded: the start, or a split sequence
  std::uint64_t consumed_ = 0;  // bytes before pending_, the byte-order mark included
  bool afterCr_ = false;
  std::u16string text_;     // reused from part to part
  std::u16string scratch_;  // the units before line breaks are normalised
  std::string error_;
};

}  // namespace glossomat::cli
