// glossomat-cli: the figures and word-frequency list of files and pipes.
#include <malloc.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "analyze_input.h"
#include "concordance_options.h"
#include "format.h"
#include "glossomat/base/cpu_features.h"
#include "glossomat/lemmas/lemma_table.h"
#include "glossomat/textfile/encoding.h"
#include "glossomat/textfile/standard_descriptors.h"
#include "glossomat/wordforms/word_stemmer.h"
#include "list_options.h"
#include "partial_options.h"
#include "run_concordance.h"
#include "run_inputs.h"
#include "run_partial.h"
#include "standard_output.h"
#include "stop_word_file.h"
#include "terminal_quoted.h"
#include "thread_count.h"

namespace {

constexpr const char* kProgram = "glossomat-cli";
constexpr const char* kUsage =
    "Usage: glossomat-cli [--format text|json|tsv] [--encoding NAME] [--total]\n"
    "                     [--stop-words FILE|--no-stop-words] [--stem|--lemmas]\n"
    "                     [--top N] [--metrics] [--phrases N] [--repeats [K]] [FILE...]\n"
    "       glossomat-cli --partial [OPTION...] [FILE...]\n"
    "       glossomat-cli --merge [--partial] [--format F] [--top N] [--metrics] PARTIAL...\n"
    "       glossomat-cli --kwic PATTERN [--context N] [--sort KEY] [FILE...]\n"
    "       glossomat-cli --collocates PATTERN [--span SPAN] [--min-count N]\n"
    "                     [--stop-words FILE|--no-stop-words] [FILE...]\n";
// What --help prints after the usage.
constexpr const char* kHelpAfterUsage =
    "Counts the characters, spaces, lines, letters, Russian and Latin letters,\n"
    "digits, commas, full stops, other characters, words, distinct words and\n"
    "stop words of each FILE, and lists its word frequencies.\n"
    "With no FILE, or when FILE is -, reads standard input (once: a later -\n"
    "reads nothing more).\n"
    "\n"
    "  -f, --format FORMAT  text (default): the fourteen figures, an empty line,\n"
    "                       then \"word - count\" lines;\n"
    "                       json: one JSON object per text, one per line;\n"
    "                       tsv: the frequency list as word<TAB>count rows; with\n"
    "                       several FILEs and no --total, one header and a first\n"
    "                       column naming each row's FILE: file<TAB>word<TAB>count\n"
    "  -e, --encoding NAME  read every FILE in this encoding: auto (default),\n"
    "                       utf-8, utf-16le, utf-16be, windows-1251 (cp1251),\n"
    "                       koi8-r, ibm866 (cp866) or windows-1252 (cp1252)\n"
    "      --total          one block for all FILEs together: the figures summed,\n"
    "                       the lists merged (equal counts in order of first\n"
    "                       appearance across the FILEs as given); in json the\n"
    "                       object names the FILEs counted under \"files\"\n"
    "      --stop-words FILE\n"
    "                       the words of FILE in place of the built-in stop words:\n"
    "                       UTF-8, one word a line, folded as words are; blank\n"
    "                       lines and lines starting with # are skipped; at most\n"
    "                       64 MiB\n"
    "      --no-stop-words  no stop words: every word is listed, the stop-word\n"
    "                       figure is 0\n"
    "      --stem           group word forms by their Snowball stem (Russian for\n"
    "                       a word with a Cyrillic letter, English otherwise):\n"
    "                       an entry shows the group's most frequent form and its\n"
    "                       total; distinct words counts groups\n"
    "      --lemmas         group word forms by their lemma, the dictionary word\n"
    "                       they are forms of (hunspell-ru's ru_RU for a word\n"
    "                       with a Cyrillic letter, hunspell-en-us's en_US\n"
    "                       otherwise, and a table of irregular forms): an entry\n"
    "                       is the lemma with the total of its forms; distinct\n"
    "                       words counts lemmas. A form the dictionary gives\n"
    "                       several lemmas goes to the one the text's other\n"
    "                       forms support most; a form it lacks is its own\n"
    "                       lemma (\"unknown\" in json). In json, with --stem or\n"
    "                       --lemmas, an entry is an object: word, count and\n"
    "                       its forms with their counts\n"
    "      --top N          print only the N most frequent entries (the figures\n"
    "                       stay those of the whole list)\n"
    "      --metrics        also sentences, syllables, readability and word use:\n"
    "                       lines after the figures; in json a \"metrics\" object;\n"
    "                       in tsv a third column, the word's density (per cent\n"
    "                       of the words); with --total, of the whole corpus\n"
    "      --phrases N      list phrases of N words (2 or 3) instead of words:\n"
    "                       words of one sentence with only spaces, no-break\n"
    "                       spaces or tabs between them (a line break ends a\n"
    "                       sentence), neither the first nor the last a stop\n"
    "                       word; in json under \"phrases\"; in tsv\n"
    "                       phrase<TAB>count, and with --metrics the density,\n"
    "                       100 * count * N / words; with --total, over the\n"
    "                       corpus, no phrase spanning two files; with --lemmas,\n"
    "                       of lemmas\n"
    "      --repeats [K]    also the words used again within K words (2 to 50,\n"
    "                       10 if left out; adjacent words are 1 apart), not\n"
    "                       across an empty line, stop words and words of fewer\n"
    "                       than 3 letters left out: in text \"word: offsets\"\n"
    "                       lines after the figures; in json a \"repeats\" array\n"
    "                       of {\"word\", \"occurrences\": [[offset, length], ...],\n"
    "                       \"distance\"}; in tsv word<TAB>offsets rows in place\n"
    "                       of the list. Offsets count UTF-16 code units of the\n"
    "                       text as analysed, each line break as CR LF (two).\n"
    "                       With --lemmas, the forms of one lemma repeat each\n"
    "                       other. Not with --total\n"
    "      --partial        write one partial table of all FILEs taken together (as\n"
    "                       with --total) for a later --merge: a line-based text of\n"
    "                       the summed figures and the list in order of first\n"
    "                       appearance (see the man page)\n"
    "      --merge          FILEs are partial tables: print, in order, what the\n"
    "                       total of all their inputs prints (the format, --top and\n"
    "                       the metrics apply; grouping and stop words come from\n"
    "                       the tables, which must agree); with --partial, write\n"
    "                       the merged partial table, so that merges nest\n"
    "      --kwic PATTERN   a concordance: each occurrence of the words PATTERN\n"
    "                       matches, one line each, as left context, key word,\n"
    "                       right context and the key's offset (UTF-16 units,\n"
    "                       line breaks as CR LF); in PATTERN, ? stands for one\n"
    "                       letter and * for any run of letters (окн*, *ость);\n"
    "                       case is ignored; line breaks show as the sign U+21B5;\n"
    "                       with --lemmas, PATTERN matches lemmas (окно: окна,\n"
    "                       окном, ...)\n"
    "      --context N      characters of context each side, 1 to 1000 (default 40)\n"
    "      --sort KEY       the order of the lines: text (default), or by the\n"
    "                       1st, 2nd or 3rd word left or right of the key (1L, 2L,\n"
    "                       3L, 1R, 2R, 3R), then the next word out, in Russian\n"
    "                       alphabetical order (ё beside е, Latin after Cyrillic)\n"
    "      --collocates PATTERN\n"
    "                       the words near the words PATTERN matches (the node),\n"
    "                       in the same sentence: collocate, co-occurrences O,\n"
    "                       frequency f, mutual information MI and t-score, by\n"
    "                       t-score; stop words are left out (see --stop-words)\n"
    "      --span SPAN      the words counted before and after the node, as L,R,\n"
    "                       each 1 to 10 (default 5,5)\n"
    "      --min-count N    collocates seen fewer than N times are left out,\n"
    "                       1 to 2147483647 (default 2)\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and the scan kernel in use, and exit\n"
    "\n"
    "With --encoding auto, a byte-order mark tells UTF-8, UTF-16LE or UTF-16BE;\n"
    "UTF-16 of Latin or Cyrillic text is also told without one;\n"
    "otherwise valid UTF-8 is UTF-8, and other text is detected as windows-1251,\n"
    "KOI8-R, IBM866 or windows-1252. Bytes that none of these reads as text\n"
    "(binary data, a damaged UTF-8 file) are an error naming the byte offset\n"
    "where UTF-8 breaks. LF, CR LF and CR line breaks all count as CR LF.\n"
    "\n"
    "Files are analysed side by side on all cores; the output is in the order given.\n"
    "\n"
    "Exit status: 0 if every text was analysed, 1 if a file could not be read\n"
    "or decoded (the others are still analysed) or the output not written, 2 for\n"
    "a usage error, such as a stop-word FILE that cannot be read.\n";

// The exit status once everything is written: a failed write (a full disk,
// a closed pipe) is an error like any other.
// The blocks go straight to the descriptor (WriteStandardOutput), the help
// and the version through stdio.
int AfterOutput(int status) {
  int error = glossomat::cli::StandardOutputError();
  if (error == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) error = errno;
  if (error != 0) {
    std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(error));
    return 1;
  }
  return status;
}

}  // namespace

// What still escapes is running out of memory or of threads, for which
// std::terminate's message and abort are the right end.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
  // Started with standard input closed, the first file or pipe opened would
  // be taken for it: the reader would wait on its own wake-up pipe for ever.
  glossomat::textfile::OpenClosedStandardDescriptors();
  // An arena for each counting thread: with one for all, the threads of a
  // corpus of small files spent most of their time waiting for its lock
  // (10,000 files on 8 cores took as long as on one). Not glibc's eight per
  // core either: reading threads allocate the parts that analysing threads
  // free, and memory freed in one arena is not reused by another.
  mallopt(M_ARENA_MAX, static_cast<int>(glossomat::cli::ThreadCount()));
  // Memory freed is kept for the next allocation, not given back: while
  // other threads run, each unmapping stops every core they ran on to flush
  // its address cache, which on a busy virtual machine waits for cores that
  // are not even running (one text on eight threads: 0.32 s of processor
  // time against 0.20 s kept). The process is short-lived; its peak is
  // what it holds at once.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  CLI::App app{"", kProgram};
  app.set_help_flag();
  bool help = false;
  bool version = false;
  std::string formatName = "text";
  std::string encodingName = "auto";
  std::vector<std::string> files;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  app.add_option("-f,--format", formatName)->check(CLI::IsMember(glossomat::cli::FormatNames()));
  app.add_option("-e,--encoding", encodingName);
  glossomat::cli::ListOptions listOptions;
  glossomat::cli::AddListOptions(app, listOptions);
  glossomat::cli::PartialOptions partialOptions;
  glossomat::cli::AddPartialOptions(app, partialOptions);
  glossomat::cli::ConcordanceOptions concordanceOptions;
  glossomat::cli::AddConcordanceOptions(app, concordanceOptions);
  app.add_option("files", files);
  app.allow_extras(false);
  // --repeats' K may be left out (list_options.h).
  std::vector<std::string> arguments = glossomat::cli::WithRepeatsValue(argc, argv);
  std::vector<const char*> argumentPointers;
  for (const std::string& argument : arguments) argumentPointers.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argumentPointers.size()), argumentPointers.data());
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "%s: %s\n%sTry '%s --help' for more information.\n", kProgram,
                 glossomat::cli::WithoutControls(error.what()).c_str(), kUsage, kProgram);
    return 2;
  }
  if (help) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelpAfterUsage, stdout);
    return AfterOutput(0);
  }
  if (version) {
    // The kernel line says which scans the figures come from (GLOSSOMAT_SCAN
    // picks another), for reports of a slow or wrong run.
    std::printf(
        "%s %s\nScan kernel: %s\nLicense: MIT. This is free software: you may use, change and "
        "share it.\n",
        kProgram, GLOSSOMAT_VERSION,
        std::string(glossomat::ScanKernelName(glossomat::ActiveScanKernel())).c_str());
    return AfterOutput(0);
  }
  const std::optional<glossomat::textfile::Encoding> encoding =
      glossomat::textfile::EncodingFromName(encodingName);
  if (!encoding) {
    std::string known;
    for (const std::string_view name : glossomat::textfile::KnownEncodingNames()) {
      known += known.empty() ? "" : ", ";
      known += name;
    }
    std::fprintf(stderr, "%s: unknown encoding %s; known encodings: %s\n%s", kProgram,
                 glossomat::cli::TerminalQuoted("'" + encodingName + "'").c_str(), known.c_str(),
                 kUsage);
    return 2;
  }
  if (files.empty()) files.emplace_back("-");
  if (const std::optional<std::string> problem = glossomat::cli::ThreadCountProblem()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, problem->c_str());
    return 2;
  }
  if (const std::optional<std::string> conflict =
          glossomat::cli::PartialOptionsConflict(app, partialOptions)) {
    std::fprintf(stderr, "%s: %s\n%sTry '%s --help' for more information.\n", kProgram,
                 conflict->c_str(), kUsage, kProgram);
    return 2;
  }
  if (concordanceOptions.Active() &&
      (listOptions.total || listOptions.stem || listOptions.top || listOptions.metrics ||
       listOptions.phrases || listOptions.repeats || partialOptions.partial ||
       partialOptions.merge)) {
    std::fprintf(stderr,
                 "%s: --kwic and --collocates take no --total, --stem, --top, --metrics, "
                 "--phrases, --repeats, --partial or --merge\n%sTry '%s --help' for more "
                 "information.\n",
                 kProgram, kUsage, kProgram);
    return 2;
  }
  // The check of --format let through only the names FormatFromName knows.
  const glossomat::cli::Format format = *glossomat::cli::FormatFromName(formatName);
  if (format == glossomat::cli::Format::kTsv && listOptions.phrases && listOptions.repeats) {
    std::fprintf(stderr,
                 "%s: --format tsv holds one table: --phrases or --repeats, not both\n%sTry '%s "
                 "--help' for more information.\n",
                 kProgram, kUsage, kProgram);
    return 2;
  }
  if ((partialOptions.partial || partialOptions.merge) &&
      (listOptions.phrases || listOptions.repeats)) {
    std::fprintf(stderr,
                 "%s: partial tables hold no phrases or repetitions: not --phrases or "
                 "--repeats with --partial or --merge\n%sTry '%s --help' for more information.\n",
                 kProgram, kUsage, kProgram);
    return 2;
  }
  if (partialOptions.merge) {
    return AfterOutput(
        glossomat::cli::RunMerge(files, format, listOptions, partialOptions.partial));
  }

  if (listOptions.lemmas) {
    // The table is opened before any input is read, as a wrong option is
    // said; it is mapped, so opening it costs no reading.
    try {
      listOptions.lemmaTable = std::make_shared<const glossomat::lemmas::LemmaTable>(
          glossomat::lemmas::LemmaTable::OpenInstalled());
    } catch (const glossomat::lemmas::LemmaTableError& error) {
      std::fprintf(stderr, "%s: --lemmas: %s\n", kProgram, error.what());
      return 2;
    }
  }
  listOptions.listForms = format == glossomat::cli::Format::kJson;
  if (listOptions.stem) {
    // The stemmers are loaded only for --stem: a missing library is said
    // before any input is read, as a wrong option is.
    try {
      glossomat::WordStemmer stemmers;
    } catch (const std::runtime_error& error) {
      std::fprintf(stderr, "%s: --stem: %s\n", kProgram, error.what());
      return 2;
    }
  }

  std::optional<glossomat::cli::ChosenStopWords> stopWords;
  try {
    stopWords.emplace(listOptions);
  } catch (const glossomat::cli::StopWordFileError& error) {
    std::fprintf(stderr, "%s: --stop-words: %s\n%sTry '%s --help' for more information.\n",
                 kProgram, error.what(), kUsage, kProgram);
    return 2;
  }

  if (concordanceOptions.Active()) {
    return AfterOutput(glossomat::cli::RunConcordance(files, format, concordanceOptions, *encoding,
                                                      stopWords->Set(),
                                                      listOptions.lemmaTable.get()));
  }

  const std::size_t firstStandardInput =
      static_cast<std::size_t>(std::find(files.begin(), files.end(), "-") - files.begin());
  const auto analyze = [&](std::size_t index, const std::string& name,
                           const glossomat::cli::ChooseTable& chooseTable) {
    glossomat::cli::InputOutcome outcome;
    // Running out of memory or of threads fails this input alone: it is
    // named, and the others are still answered.
    try {
      outcome.report = glossomat::cli::AnalyzeInput(
          name, index == firstStandardInput, *encoding, stopWords->Set(), listOptions.metrics,
          outcome.failure, chooseTable,
          {listOptions.phrases.value_or(0), listOptions.repeats.value_or(0),
           listOptions.lemmas && listOptions.repeats},
          files.size() == 1 ? glossomat::cli::ThreadsForOneText() : 1);
    } catch (const std::bad_alloc&) {
      outcome.report.reset();
      outcome.failure = "memory exhausted";
    } catch (const std::system_error& error) {
      outcome.report.reset();
      outcome.failure = "cannot start a thread: " + error.code().message();
    }
    return outcome;
  };
  // A total's files may be read in blocks side by side when nothing needs
  // a text in order.
  const glossomat::cli::TotalReading totalReading{
      !listOptions.metrics && !listOptions.phrases && !listOptions.repeats, *encoding,
      &stopWords->Set()};
  if (partialOptions.partial) {
    // The sentence counts cost about a third more time: a table holds them
    // when --metrics asks, so that its merge can print the metrics.
    return AfterOutput(glossomat::cli::RunPartial(
        files, glossomat::cli::ShapeOf(stopWords->Set(), listOptions.stem), listOptions.metrics,
        analyze, totalReading));
  }
  const int status = glossomat::cli::RunInputs(files, format, listOptions, analyze, totalReading);
  return AfterOutput(status);
}
