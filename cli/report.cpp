#include "report.h"

#include <QString>
#include <nlohmann/json.hpp>

#include "glossomat/figure_labels.h"

namespace glossomat::cli {

std::string Utf8Of(std::u16string_view text) {
  const QByteArray utf8 = QStringView(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::string FormatText(const Report& report) {
  std::string out;
  for (const std::u16string& label : FigureLabelTexts(report.stats, report.lines)) {
    out += Utf8Of(label);
    out += '\n';
  }
  out += '\n';
  for (const auto& entry : report.frequency) {
    out += Utf8Of(FrequencyLine(entry.word, entry.count));
    out += '\n';
  }
  return out;
}

std::string FormatJson(const Report& report) {
  nlohmann::ordered_json figures = nlohmann::ordered_json::object();
  for (const FigureField& figure : kFigureFields) {
    figures[std::string(figure.key)] = FigureValue(figure, report.stats, report.lines);
  }
  nlohmann::ordered_json frequency = nlohmann::ordered_json::array();
  for (const auto& entry : report.frequency) {
    frequency.push_back(nlohmann::ordered_json::array({Utf8Of(entry.word), entry.count}));
  }
  const nlohmann::ordered_json object = {{"file", report.name},
                                         {"encoding", report.encoding},
                                         {"figures", figures},
                                         {"frequency", frequency}};
  // File names need not be UTF-8; replace what is not.
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

std::string FormatTsv(const Report& report) {
  std::string out = "word\tcount\n";
  for (const auto& entry : report.frequency) {
    out += Utf8Of(entry.word);
    out += '\t';
    out += std::to_string(entry.count);
    out += '\n';
  }
  return out;
}

}  // namespace glossomat::cli
