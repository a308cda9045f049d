#include "utf8_of.h"

#include <utf8cpp/utf8.h>

namespace glossomat::cli {
namespace {

std::size_t Utf8Length(char32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < kFirstPastBmp ? 3 : 4;
}

}  // namespace

std::string Utf8Of(std::u16string_view text) {
  // Into a string of its exact length, measured first.
  std::size_t bytes = 0;
  for (std::size_t at = 0; at < text.size();) bytes += Utf8Length(NextCodePoint(text, at));
  std::string out(bytes, '\0');
  char* end = out.data();
  for (std::size_t at = 0; at < text.size();) {
    end = utf8::unchecked::append(NextCodePoint(text, at), end);
  }
  return out;
}

}  // namespace glossomat::cli
