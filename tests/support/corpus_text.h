// Sample texts for tests and benchmarks, as the window's editor would hold
// them: UTF-16 with CR LF line breaks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace glossomat::testing {

// UTF-8 to UTF-16; invalid bytes become U+FFFD. Enough for trusted sample files.
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);
// The bytes of a UTF-16 file: the byte-order mark, then each code unit.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian);

// Every LF not already preceded by CR becomes CR LF.
std::u16string WithCrLf(std::u16string_view text);

// The .txt files of the corpus folder, sorted by name.
std::vector<std::filesystem::path> CorpusFiles(const std::filesystem::path& folder);

// One corpus file as editor text.
std::u16string ReadCorpusText(const std::filesystem::path& file);

// The files concatenated, over and over, cut to exactly `length` code units.
std::u16string TextOfLength(const std::vector<std::filesystem::path>& files, std::size_t length);

// The sample texts that tests and benchmarks read: those the build writes
// from Debian's dictionaries and our own paragraphs (tests/support/sample_texts),
// then those of the folder the cache setting GLOSSOMAT_CORPUS_DIR names, if any.
std::vector<std::filesystem::path> SampleFiles();

// The sample texts concatenated, over and over, cut to exactly `length` code units.
std::u16string SampleTextOfLength(std::size_t length);

}  // namespace glossomat::testing
