// Writes the sample texts, concatenated over and over to the given number of
// UTF-16 code units (CR LF line breaks), as a UTF-8 file: the input of the
// command-line benchmark. Usage: write_sample_text LENGTH FILE
#include <cstdio>
#include <fstream>
#include <string>

#include "corpus_text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_sample_text LENGTH FILE\n");
    return 2;
  }
  const std::size_t length = std::stoul(argv[1]);
  const std::u16string text = glossomat::testing::SampleTextOfLength(length);
  std::ofstream(argv[2], std::ios::binary) << glossomat::testing::Utf8FromUtf16(text);
  return 0;
}
