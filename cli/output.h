// Formatted output on its way out, and the UTF-8 of the words it carries.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace glossomat::cli {

// Formatted output on its way out: gathered in a buffer of its own and
// handed on in pieces of about 64 KiB, so that a long list is never held
// whole beside the words it is made of. Words and numbers are encoded
// straight into the buffer.
class Output {
 public:
  using HandOn = std::function<void(std::string_view bytes)>;
  explicit Output(HandOn handOn)
      : handOn_(std::move(handOn)), buffer_(std::make_unique_for_overwrite<char[]>(kRoom)) {}
  ~Output() { Flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator+=(std::string_view bytes) {
    if (bytes.size() > kRoom - used_) {
      Flush();
      if (bytes.size() > kRoom) {
        handOn_(bytes);
        return *this;
      }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    if (used_ >= kPieceBytes) Flush();
    return *this;
  }
  // The UTF-8 of a UTF-16 text (as Utf8Of), encoded in place.
  void AppendUtf8(std::u16string_view text);
  // The decimal text of a number, written in place.
  void AppendDecimal(std::int64_t value);
  // A line of a frequency list: the word, the separator, the count, "\n".
  void AppendListLine(std::u16string_view word, std::string_view separator, std::int64_t count);
  void Flush();

 private:
  static constexpr std::size_t kPieceBytes = 64 * 1024;
  // A piece may run past kPieceBytes by one append of up to this much.
  static constexpr std::size_t kRoom = 2 * kPieceBytes;
  // A longer text is encoded a slice at a time.
  static constexpr std::size_t kSliceUnits = kPieceBytes / 3;
  // UTF-8 takes at most three bytes for a unit (four for a pair of two).
  static constexpr std::size_t kMostBytesPerUnit = 3;
  // The longest decimal text of an int64: 19 digits and a sign.
  static constexpr std::size_t kMostDecimal = 20;

  // Writes the UTF-8 of `text` at `out`; returns the end of what it wrote.
  static char* EncodeUtf8(std::u16string_view text, char* out);
  static char* WriteDecimal(std::int64_t value, char* out);
  // Room for `bytes` more at the end of the buffer.
  char* Reserve(std::size_t bytes) {
    if (bytes > kRoom - used_) Flush();
    return buffer_.get() + used_;
  }

  HandOn handOn_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace glossomat::cli
