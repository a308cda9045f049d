#include "report.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace glossomat::cli {

std::string Utf8Of(std::u16string_view text) {
  // Words hold no surrogates: they are encoded here, each into a string of
  // its exact length, without the buffer Qt would make for every one.
  std::size_t bytes = 0;
  for (const char16_t unit : text) {
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      // Qt's encoding, which also mends a lone surrogate.
      const QByteArray utf8 =
          QStringView(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
      return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
    bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
  }
  std::string out(bytes, '\0');
  char* at = out.data();
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      *at++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
      *at++ = static_cast<char>(0xC0 | (unit >> 6));
      *at++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      *at++ = static_cast<char>(0xE0 | (unit >> 12));
      *at++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

Block BlockOf(const Report& report) {
  Block block;
  block.names = {report.name};
  block.encodings = {report.encoding};
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    block.figures[i] = FigureValue(kFigureFields[i], report.stats, report.lines);
  }
  block.frequency.reserve(report.frequency.size());
  for (const auto& entry : report.frequency) {
    block.frequency.push_back({std::u16string(entry.word), entry.count});
  }
  return block;
}

std::string FormatText(const Block& block) {
  std::string out;
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    out += Utf8Of(kFigureFields[i].prefix);
    out += std::to_string(block.figures[i]);
    out += '\n';
  }
  out += '\n';
  for (const CountedWord& entry : block.frequency) {
    out += Utf8Of(entry.word);
    out += " - ";
    out += std::to_string(entry.count);
    out += '\n';
  }
  return out;
}

std::string FormatJson(const Block& block) {
  nlohmann::ordered_json figures = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < kFigureLabelCount; ++i) {
    figures[std::string(kFigureFields[i].key)] = block.figures[i];
  }
  nlohmann::ordered_json frequency = nlohmann::ordered_json::array();
  for (const CountedWord& entry : block.frequency) {
    frequency.push_back(nlohmann::ordered_json::array({Utf8Of(entry.word), entry.count}));
  }
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  if (block.isTotal) {
    object["files"] = block.names;
    object["encodings"] = block.encodings;
  } else {
    object["file"] = block.names.empty() ? std::string() : block.names.front();
    object["encoding"] = block.encodings.empty() ? std::string() : block.encodings.front();
  }
  object["figures"] = std::move(figures);
  object["frequency"] = std::move(frequency);
  // File names need not be UTF-8; replace what is not.
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

std::string FormatTsv(const Block& block) {
  std::string out = "word\tcount\n";
  for (const CountedWord& entry : block.frequency) {
    out += Utf8Of(entry.word);
    out += '\t';
    out += std::to_string(entry.count);
    out += '\n';
  }
  return out;
}

std::string FormatText(const Report& report) {
  return FormatText(BlockOf(report));
}

std::string FormatJson(const Report& report) {
  return FormatJson(BlockOf(report));
}

std::string FormatTsv(const Report& report) {
  return FormatTsv(BlockOf(report));
}

}  // namespace glossomat::cli
