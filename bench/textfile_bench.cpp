// Decoding a file's bytes into text as glossomat-cli reads them: 128 KiB at a
// time through TextDecoder. GLOSSOMAT_SCAN=sse2 or avx2 picks the kernel.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "glossomat/textfile/text_decoder.h"
#include "limit_text.h"

namespace {

constexpr std::size_t kReadBytes = 128 * 1024;

// The bytes of GLOSSOMAT_BENCH_TEXT, or the sample texts in UTF-8.
const std::string& Bytes() {
  static const std::string bytes = [] {
    if (const char* path = std::getenv("GLOSSOMAT_BENCH_TEXT")) {
      std::ifstream file(path, std::ios::binary);
      if (!file) {
        std::cerr << path << ": cannot be read\n";
        std::exit(1);
      }
      return std::string(std::istreambuf_iterator<char>(file), {});
    }
    return glossomat::testing::Utf8FromUtf16(glossomat::bench::LimitText());
  }();
  return bytes;
}

void DecodeInReads(benchmark::State& state) {
  const std::string_view bytes = Bytes();
  for (auto _ : state) {
    glossomat::textfile::TextDecoder decoder(glossomat::textfile::Encoding::kUtf8);
    std::u16string part;
    std::size_t units = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kReadBytes) {
      if (!decoder.Feed(bytes.substr(at, kReadBytes))) {
        state.SkipWithError("not UTF-8");
        return;
      }
      decoder.TakeDecoded(part);
      units += part.size();
    }
    benchmark::DoNotOptimize(units);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(DecodeInReads)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
