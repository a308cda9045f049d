/*
 * Converts between UTF-8 and UTF-16 and builds the sample texts that tests read. A folder is
 * listed and sorted, each file is read as bytes, decoded and given CR LF breaks, and the results
 * are joined and repeated up to the wanted length. A folder without .txt files or a file that
 * cannot be opened throws std::runtime_error.
 */
#include "corpus_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace glossomat::testing {

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // How many continuation bytes the lead byte announces; 0x80 to 0xBF cannot lead a sequence and
    // give -1.
    int extra = byte < 0x80 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
    // A sequence cut short by the end of the input costs one byte at a time: a final E2 82 gives
    // two U+FFFD.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload, 5, 4 or 3 bits for 1, 2 or 3 further bytes. D0 96
    // gives 0x10, then 0x10 << 6 | 0x16 = 0x416, «Ж».
    char32_t code = extra == 0 ? byte : static_cast<char32_t>(byte & (0x3F >> extra));
    for (int j = 1; j <= extra; ++j) {
      code =
          (code << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(j)]) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (code >= 0x10000) {
      // Beyond 16 bits a surrogate pair is needed: 0x1F600 leaves 0xF600, which splits into D83D
      // and DE00.
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 2);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] < 0xE000) {
      // The increment consumes the low surrogate, so the loop does not encode it again.
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

std::u16string WithCrLf(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Looks back in the input, so an existing CR LF passes unchanged and "\n\n" becomes two full
    // CR LF pairs.
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
    out += text[i];
  }
  return out;
}

std::vector<std::filesystem::path> CorpusFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting keeps the joined text the same from run to
  // run.
  std::sort(files.begin(), files.end());
  if (files.empty()) throw std::runtime_error("no sample texts in " + folder.string());
  return files;
}

std::u16string ReadCorpusText(const std::filesystem::path& file) {
  // Binary mode keeps the library from translating line breaks; WithCrLf alone settles them.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return WithCrLf(Utf16FromUtf8(bytes.str()));
}

std::u16string TextOfLength(const std::vector<std::filesystem::path>& files, std::size_t length) {
  std::u16string corpus;
  for (const auto& file : files) corpus += ReadCorpusText(file);
  std::u16string text;
  text.reserve(length);
  while (text.size() < length)
    text.append(corpus, 0, std::min(corpus.size(), length - text.size()));
  return text;
}

std::vector<std::filesystem::path> SampleFiles() {
  std::vector<std::filesystem::path> files = CorpusFiles(GLOSSOMAT_SAMPLE_TEXTS_DIR);
  // Further texts, when the build names a folder of them.
  if (const std::string further = GLOSSOMAT_CORPUS_DIR; !further.empty()) {
    // Appended after the built samples, not sorted in among them, so the joined text begins the
    // same with or without this folder.
    for (auto& file : CorpusFiles(further)) files.push_back(std::move(file));
  }
  return files;
}

std::u16string SampleTextOfLength(std::size_t length) {
  return TextOfLength(SampleFiles(), length);
}

}  // namespace glossomat::testing
