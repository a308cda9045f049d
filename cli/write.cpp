#include "write.h"

#include "format_writers.h"

namespace glossomat::cli {

void Write(Format format, const Block& block, Output& out) {
  switch (format) {
    case Format::kText:
      WriteText(block, out);
      return;
    case Format::kJson:
      WriteJson(block, out);
      return;
    case Format::kTsv:
      WriteTsv(block, out);
      return;
  }
}

std::string Formatted(Format format, const Block& block) {
  std::string whole;
  {
    Output out([&whole](std::string_view bytes) { whole += bytes; });
    Write(format, block, out);
  }
  return whole;
}

std::string Formatted(Format format, const Report& report) {
  return Formatted(format, BlockOf(report));
}

void WriteListLines(const Block& block, std::string_view separator, Output& out) {
  ForEachListed(block, [&](std::u16string_view word, std::int64_t count) {
    out.AppendListLine(word, separator, count);
  });
}

}  // namespace glossomat::cli
