// glossomat-cli: the figures and word-frequency list of files and pipes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "decoded_parts.h"
#include "glossomat/engine.h"
#include "report.h"

namespace {

constexpr const char* kProgram = "glossomat-cli";
constexpr const char* kUsage = "Usage: glossomat-cli [--format text|json|tsv] [FILE...]\n";
constexpr const char* kHelp =
    "Usage: glossomat-cli [--format text|json|tsv] [FILE...]\n"
    "Counts the characters, spaces, lines, letters, Russian and Latin letters,\n"
    "digits, commas, full stops, other characters, words, distinct words and\n"
    "stop words of each FILE, and lists its word frequencies.\n"
    "With no FILE, or when FILE is -, reads standard input.\n"
    "\n"
    "  -f, --format FORMAT  text (default): the fourteen figures, an empty line,\n"
    "                       then \"word - count\" lines;\n"
    "                       json: one JSON object per text, one per line;\n"
    "                       tsv: the frequency list as word<TAB>count rows\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Input is UTF-8 (a byte-order mark is dropped) or, after a byte-order mark,\n"
    "UTF-16LE or UTF-16BE. LF, CR LF and CR line breaks all count as CR LF.\n"
    "\n"
    "Exit status: 0 if every text was analysed, 1 if a file could not be read\n"
    "or decoded (the others are still analysed), 2 for a usage error.\n";

enum class Format { kText, kJson, kTsv };

void Write(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void ReportError(const std::string& name, const std::string& message) {
  std::fprintf(stderr, "%s: %s: %s\n", kProgram, name.c_str(), message.c_str());
}

// Feeds one decoded part to the analysis; false when the text grows too long.
bool FeedAnalysis(glossomat::TextAnalyzer& analyzer, std::u16string_view part, std::string& error) {
  try {
    analyzer.Feed(part);
    return true;
  } catch (const std::length_error&) {
    error = "text too long: more than " + std::to_string(glossomat::kMaxTextLength) +
            " UTF-16 code units";
    return false;
  }
}

// Reads, decodes and analyses one input a part at a time, so that neither
// the file nor its text is ever held whole. Reports an error and returns
// nothing when the input cannot be read or decoded.
std::optional<glossomat::cli::Report> AnalyzeInput(const std::string& name) {
  const bool isStdin = name == "-";
  const int fd = isStdin ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ReportError(name, std::strerror(errno));
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    if (!isStdin) ::close(fd);
    ReportError(name, std::strerror(EISDIR));
    return std::nullopt;
  }

  glossomat::cli::Report report;
  report.name = name;
  // One thread analyses: decoding on the reading thread is the slower stage,
  // and this thread keeps up with it (measured: batches on worker threads
  // only added the copying).
  glossomat::TextAnalyzer analyzer(report.table, glossomat::StopWordSet::BuiltIn(), 1);
  std::string error;
  {
    glossomat::cli::DecodedParts parts(fd);
    while (const std::u16string* part = parts.Next()) {
      if (!FeedAnalysis(analyzer, *part, error)) break;
    }
    if (error.empty()) error = parts.Error();
  }
  if (!isStdin) ::close(fd);
  if (!error.empty()) {
    ReportError(name, error);
    return std::nullopt;
  }
  report.stats = analyzer.Finish();
  report.lines = analyzer.Lines();
  report.table.OrderByCount([](int) {});
  report.frequency = report.table.Entries();
  return report;  // moving the table keeps its words where the entries view them
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"", kProgram};
  app.set_help_flag();
  bool help = false;
  bool version = false;
  std::string formatName = "text";
  std::vector<std::string> files;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  const std::map<std::string, Format> formats = {
      {"text", Format::kText}, {"json", Format::kJson}, {"tsv", Format::kTsv}};
  app.add_option("-f,--format", formatName)->check(CLI::IsMember({"text", "json", "tsv"}));
  app.add_option("files", files);
  app.allow_extras(false);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "%s: %s\n%sTry '%s --help' for more information.\n", kProgram,
                 error.what(), kUsage, kProgram);
    return 2;
  }
  if (help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (version) {
    std::printf("%s %s\n", kProgram, GLOSSOMAT_VERSION);
    return 0;
  }
  if (files.empty()) files.push_back("-");
  const Format format = formats.at(formatName);

  int status = 0;
  bool firstBlock = true;
  for (const std::string& name : files) {
    const std::optional<glossomat::cli::Report> analysed = AnalyzeInput(name);
    if (!analysed) {
      status = 1;
      continue;
    }
    const glossomat::cli::Report& report = *analysed;
    switch (format) {
      case Format::kText:
        if (files.size() > 1) {
          if (!firstBlock) Write("\n");
          Write("==> " + name + " <==\n");
        }
        Write(glossomat::cli::FormatText(report));
        break;
      case Format::kJson:
        Write(glossomat::cli::FormatJson(report));
        break;
      case Format::kTsv:
        Write(glossomat::cli::FormatTsv(report));
        break;
    }
    firstBlock = false;
    std::fflush(stdout);
  }
  if (std::ferror(stdout)) {
    std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(errno));
    return 1;
  }
  return status;
}
