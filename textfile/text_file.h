// Reads a whole text file for the window or any other caller that wants the
// text at once: the same decoding as glossomat-cli's (see TextDecoder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "encoding.h"

namespace glossomat::textfile {

struct FileText {
  std::u16string text;  // whole text, every line break as CR LF (empty when error or tooLong)
  Encoding encoding = Encoding::kAuto;  // the encoding used (never kAuto on success)
  std::int64_t length = 0;  // length of the decoded text in UTF-16 code units, CR LF counting 2;
                            // counted to the end even when tooLong
  bool tooLong = false;     // length > maxLength: text is left empty
  std::string error;        // empty on success; otherwise a one-line English reason such as
                            // "invalid UTF-8 at byte offset 17" or "No such file or directory"
};

// Reads a whole file: BOM, else valid UTF-8, else detection among the four
// 8-bit encodings, else the UTF-8 error with its byte offset. `maxLength` < 0
// means no limit.
FileText ReadTextFile(const std::filesystem::path& path, Encoding forced = Encoding::kAuto,
                      std::int64_t maxLength = -1);

}  // namespace glossomat::textfile
