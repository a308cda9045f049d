/*
 * Makes a file name into a JSON value, with Base64 as the fallback for names that are not valid
 * UTF-8.
 */
#include "json_file_name.h"

#include <utf8cpp/utf8.h>

namespace glossomat::cli {

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four digits for each started group of three bytes: 4 bytes reserve 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t left = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      group = (group << 8) | (i < left ? static_cast<unsigned char>(bytes[at + i]) : 0u);
    }
    for (std::size_t i = 0; i < 4; ++i) {
      // N bytes left give N + 1 digits, then padding: "M" alone becomes "TQ==".
      out += i <= left ? kDigits[(group >> (18 - 6 * i)) & 0x3F] : '=';
    }
  }
  return out;
}

nlohmann::ordered_json JsonFileName(const std::string& name) {
  if (utf8::is_valid(name.begin(), name.end())) return name;
  return nlohmann::ordered_json{{"bytes", Base64(name)}};
}

}  // namespace glossomat::cli
