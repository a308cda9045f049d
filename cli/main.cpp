// glossomat-cli: the figures and word-frequency list of files and pipes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "decode_text.h"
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

// Reads and decodes one input; returns false after reporting an error.
bool ReadText(const std::string& name, std::u16string& text) {
  const bool isStdin = name == "-";
  const int fd = isStdin ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ReportError(name, std::strerror(errno));
    return false;
  }
  glossomat::cli::TextDecoder decoder;
  struct stat info {};
  if (::fstat(fd, &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      if (!isStdin) ::close(fd);
      ReportError(name, std::strerror(EISDIR));
      return false;
    }
    if (S_ISREG(info.st_mode)) decoder.Reserve(static_cast<std::size_t>(info.st_size));
  }
  std::string buffer(1 << 20, '\0');
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      ReportError(name, std::strerror(errno));
      ok = false;
      break;
    }
    if (got == 0) {
      ok = decoder.Finish();
      break;
    }
    if (!decoder.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      ok = false;
      break;
    }
  }
  if (!isStdin) ::close(fd);
  if (!ok) {
    if (!decoder.Error().empty()) ReportError(name, decoder.Error());
    return false;
  }
  text = decoder.TakeText();
  return true;
}

glossomat::cli::Report Analyze(const std::string& name, const std::u16string& text) {
  glossomat::cli::Report report;
  report.name = name;
  glossomat::TWordFreqList table;
  report.stats = glossomat::AnalyzeText(text, table, [](int) {});
  report.lines = glossomat::InputLineCount(text);
  table.OrderByCount([](int) {});
  report.frequency = table.Entries();
  return report;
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
    std::u16string text;
    if (!ReadText(name, text)) {
      status = 1;
      continue;
    }
    const glossomat::cli::Report report = Analyze(name, text);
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
