// Runs the real glossomat-cli on fixture files and pipes.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analyze_input.h"
#include "cli_run.h"
#include "corpus_text.h"
#include "glossomat/base/cpu_features.h"
#include "glossomat/engine/engine.h"
#include "json_file_name.h"
#include "output.h"
#include "utf8_of.h"
#include "write.h"

using glossomat::testing::Utf16Bytes;

namespace {

namespace fs = std::filesystem;
using glossomat::ScanKernel;
using glossomat::ScanKernelName;
using glossomat::WidestScanKernel;
using glossomat::testing::CliRun;
using glossomat::testing::CliTest;

// The whole text report for "Мама мыла раму.": 12 letters + 2 spaces + 1 full stop = 15
// characters. A blank line parts the figures from the word list. The three words tie at one each
// and stand in the order of the text.
const std::string kMama =
    "всего символов 15\nвсего пробелов 2\nсимволов без пробелов 13\nвсего строк 1\n"
    "всего букв 12\nвсего русских букв 12\nвсего латинских букв 0\nвсего цифр 0\n"
    "всего запятых 0\nвсего точек 1\nостальных символов 0\nвсего слов с предлогами 3\n"
    "всего разных слов 3\nвсего предлогов и местоимений 0\n\nмама - 1\nмыла - 1\nраму - 1\n";

// A single input gets no "==> name <==" header, so all three runs must give the same bytes. With
// no file argument the tool reads standard input, as it does for "-".
TEST_F(CliTest, TextFormatOfOneFileAndOfStandardInput) {
  File("mama.txt", "Мама мыла раму.");
  const CliRun file = Cli("mama.txt");
  EXPECT_EQ(file.status, 0);
  EXPECT_EQ(file.out, kMama);
  EXPECT_EQ(file.err, "");
  EXPECT_EQ(Cli("", "Мама мыла раму.").out, kMama);
  EXPECT_EQ(Cli("-", "Мама мыла раму.").out, kMama);
}

TEST_F(CliTest, SeveralFilesGetHeadersAndOptionsMayFollowFiles) {
  File("a.txt", "кот кот");
  File("-b.txt", "дом");
  // After "--" an argument that begins with a dash is a file name. Without it "-b.txt" would be
  // taken for options.
  const CliRun run = Cli("a.txt -- -b.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  // Position 0 pins the first header to the very start of the output; the next search pins the
  // blank line that parts one file's list from the next header.
  EXPECT_EQ(run.out.find("==> a.txt <==\n"), 0u);
  EXPECT_NE(run.out.find("кот - 2\n\n==> -b.txt <==\n"), std::string::npos);
  EXPECT_EQ(Cli("a.txt --format tsv").out, "word\tcount\nкот\t2\n");
  EXPECT_EQ(Cli("--format=tsv a.txt").out, "word\tcount\nкот\t2\n");
}

TEST_F(CliTest, JsonFormatOneObjectPerLine) {
  // Both words occur twice and b is expected first, so a tie keeps the order of first appearance,
  // not the alphabet's. The control byte is the one OtherChars: 4 letters + 3 spaces + 1 = 8
  // characters.
  File("a.txt", "b a b a\x01");
  // The soft hyphen stays inside its word and counts as a letter, though neither a Russian nor a
  // Latin one: 3 + 6 + 1 = 10 letters. With one space and two quotation marks as OtherChars that
  // makes 13 characters.
  File("q.txt",
       "Say \"\xD0\xBF\xD1\x80\xD0\xB8\xC2\xAD\xD0\xBC\xD0\xB5\xD1\x80\"");  // a soft hyphen inside
                                                                             // a word
  const CliRun run = Cli("--format json a.txt q.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  // Compared as raw text, not parsed, so the order of the keys, the absence of spaces and the
  // newline after each object are all held fixed.
  EXPECT_EQ(
      run.out,
      "{\"file\":\"a.txt\",\"encoding\":\"utf-8\",\"figures\":{\"TotalChars\":8,\"Spaces\":3,"
      "\"CharsWithoutSpaces\":5,"
      "\"Lines\":1,\"Letters\":4,\"RussianLetters\":0,\"LatinLetters\":4,\"Digits\":0,"
      "\"Commas\":0,\"FullStops\":0,\"OtherChars\":1,\"Words\":4,\"DistinctWords\":2,"
      "\"StopWordHits\":0},\"frequency\":[[\"b\",2],[\"a\",2]]}\n"
      "{\"file\":\"q.txt\",\"encoding\":\"utf-8\",\"figures\":{\"TotalChars\":13,\"Spaces\":1,"
      "\"CharsWithoutSpaces\":12,"
      "\"Lines\":1,\"Letters\":10,\"RussianLetters\":6,\"LatinLetters\":3,\"Digits\":0,"
      "\"Commas\":0,\"FullStops\":0,\"OtherChars\":2,\"Words\":2,\"DistinctWords\":2,"
      "\"StopWordHits\":0},\"frequency\":[[\"say\",1],"
      "[\"\xD0\xBF\xD1\x80\xD0\xB8\xC2\xAD\xD0\xBC\xD0\xB5\xD1\x80\",1]]}\n");
}

TEST_F(CliTest, LineBreaksAndByteOrderMarks) {
  // Every case is four letters parted by three breaks, hence four lines whatever the mix of CR, LF
  // and CR LF.
  const std::string expectedLines = "всего строк 4\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The UTF-16 cases pass their length, 2 bytes of mark + 8 units of 2 bytes = 18, because a
  // string built from the bare literal would end at the first NUL. The literals are split after
  // the mark so that the hex escape doesn't swallow the letter a.
  const Case cases[] = {
      {"mixed breaks", "a\r\nb\nc\rd"},
      {"CR, text, then LF", "a\rb\nc\r\nd"},
      {"utf-8 bom",
       "\xEF\xBB\xBF"
       "a\r\nb\nc\rd"},
      {"utf-16le", std::string("\xFF\xFE"
                               "a\0\r\0\n\0b\0\n\0c\0\r\0d\0",
                               18)},
      {"utf-16be", std::string("\xFE\xFF"
                               "\0a\0\r\0\n\0b\0\n\0c\0\r\0d",
                               18)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = Cli("", c.bytes);
    EXPECT_EQ(run.status, 0) << run.err;
    // A break counts as CR LF however it is written: 4 letters + 3 breaks of 2 = 10 characters,
    // and the 6 break characters are the "остальных". A byte order mark adds nothing. Taking the
    // output up to its first newline checks that the total is the first line.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "всего символов 10\n");
    EXPECT_NE(run.out.find(expectedLines), std::string::npos);
    EXPECT_NE(run.out.find("остальных символов 6\n"), std::string::npos);
  }
}

std::string Repeated(const std::string& bytes, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += bytes;
  return repeated;
}

// No figures are written out here: the report on the UTF-8 copy of a text is the measure for the
// report on its other encoding. A text report of one file names neither file nor encoding, so the
// two can be compared whole.
TEST_F(CliTest, EachEncodingGivesTheFiguresOfTheSameText) {
  const std::string mama = "Мама мыла раму.\n";
  const std::string cp1251 = "\xCC\xE0\xEC\xE0 \xEC\xFB\xEB\xE0 \xF0\xE0\xEC\xF3.\n";
  const std::string deja = "Déjà vu, café.\n";
  // Past the reading chunk of 256 KiB and the detection sample of 64 KiB.
  const int kMany = 30000;
  // The long cp1251 text is 30000 sentences of 16 bytes, 480,000 bytes. In the case after ASCII,
  // 180,000 bytes of "ascii " come before the first Russian letter, so a choice made on the first
  // 64 KiB alone would see nothing but ASCII. The substr(2) drops the byte order mark, which
  // leaves only the option to tell the encoding.
  const struct {
    const char* name;
    std::string utf8, bytes;
    const char* options;
    const char* encoding;
  } cases[] = {
      {"one cp1251 sentence", mama, cp1251, "", "windows-1251"},
      {"koi8-r", mama, "\xED\xC1\xCD\xC1 \xCD\xD9\xCC\xC1 \xD2\xC1\xCD\xD5.\n", "", "koi8-r"},
      {"ibm866", mama, "\x8C\xA0\xAC\xA0 \xAC\xEB\xAB\xA0 \xE0\xA0\xAC\xE3.\n", "", "ibm866"},
      {"windows-1252", deja, "D\xE9j\xE0 vu, caf\xE9.\n", "", "windows-1252"},
      {"utf-16le", mama, Utf16Bytes(u"Мама мыла раму.\n", false), "", "utf-16le"},
      {"utf-16be", mama, Utf16Bytes(u"Мама мыла раму.\n", true), "", "utf-16be"},
      {"long cp1251", Repeated(mama, kMany), Repeated(cp1251, kMany), "", "windows-1251"},
      {"long cp1251 after ASCII", Repeated("ascii ", kMany) + mama,
       Repeated("ascii ", kMany) + cp1251, "", "windows-1251"},
      {"forced cp1251", mama, cp1251, "--encoding cp1251", "windows-1251"},
      {"forced utf-16le without a mark", mama, Utf16Bytes(u"Мама мыла раму.\n", false).substr(2),
       "-e UTF-16LE", "utf-16le"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    File("utf8.txt", c.utf8);
    File("file.txt", c.bytes);
    const CliRun run = Cli(std::string(c.options) + " file.txt");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Cli("utf8.txt").out);
    // The text format doesn't show which encoding was used, so a second run asks JSON. It gives
    // one fixed name whatever alias was typed: "cp1251" comes back as "windows-1251".
    const CliRun json = Cli(std::string(c.options) + " --format json file.txt");
    EXPECT_EQ(
        json.out.find("{\"file\":\"file.txt\",\"encoding\":\"" + std::string(c.encoding) + "\","),
        0u);
  }
}

// Offsets count bytes from 0, not characters. In the damaged text "Мама" takes 8 bytes and the
// space one, so the bad byte is at 9. With windows-1251 forced, the four letters read well and the
// NUL at 4 is refused.
TEST_F(CliTest, BytesThatNoEncodingReadsAreErrorsWithTheirOffset) {
  constexpr char kPngStart[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0";
  // The size is given because the data holds NUL bytes; only the terminator the compiler adds is
  // cut off.
  const std::string png(kPngStart, sizeof kPngStart - 1);  // the NUL bytes included
  const struct {
    const char* name;
    std::string bytes;
    const char* options;
    const char* message;
  } cases[] = {
      // Unless an encoding is named, the refusal says how to name one.
      {"png", png, "",
       "invalid UTF-8 at byte offset 0; if this is text, name its encoding with --encoding"},
      {"damaged utf-8", "Мама \xFFмыла раму.", "",
       "invalid UTF-8 at byte offset 9; if this is text, name its encoding with --encoding"},
      {"cp1251 with a NUL", std::string("\xCC\xE0\xEC\xE0\0", 5), "",
       "invalid UTF-8 at byte offset 0; if this is text, name its encoding with --encoding"},
      {"forced cp1251", std::string("\xCC\xE0\xEC\xE0\0", 5), "-e windows-1251",
       "invalid windows-1251 at byte offset 4"},
      {"forced utf-8", "\xCC\xE0\xEC\xE0", "--encoding utf8", "invalid UTF-8 at byte offset 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    File("file.txt", c.bytes);
    const CliRun run = Cli(std::string(c.options) + " file.txt");
    // Nothing may reach standard output for a refused file, not even a header or zeros, and the
    // message on standard error must match to the last character.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "glossomat-cli: file.txt: " + std::string(c.message) + "\n");
    EXPECT_EQ(run.out, "");
  }
}

// A word or two in an 8-bit encoding may read as Russian in two of them:
// the one chosen is noted, with the way to name the other.
TEST_F(CliTest, AGuessOnAFewLettersIsNotedWithTheWayToNameTheEncoding) {
  // The same byte is tried with and without --encoding: naming the encoding silences the note, and
  // so does a text with enough letters to settle the guess.
  const struct {
    const char* name;
    std::string bytes;
    const char* options;
    std::string err;
  } cases[] = {
      {"Я in KOI8-R, с in windows-1251", "\xF1", "",
       "glossomat-cli: file.txt: read as windows-1251, a guess on so few letters; if it is "
       "wrong, name the encoding with --encoding\n"},
      {"named", "\xF1", "--encoding koi8-r", ""},
      {"a sentence", "\xED\xC1\xCD\xC1 \xCD\xD9\xCC\xC1 \xD2\xC1\xCD\xD5.", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    File("file.txt", c.bytes);
    const CliRun run = Cli(std::string(c.options) + " file.txt");
    // The note is no failure: it goes to standard error while the exit status stays 0.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(CliTest, EmptyTextGivesZeros) {
  const CliRun run = Cli("", "");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("всего символов 0\n"), std::string::npos);
  // The blank line after the figures is printed even when no list follows it, so the output ends
  // in two newlines.
  EXPECT_TRUE(run.out.ends_with("всего предлогов и местоимений 0\n\n"));
}

TEST_F(CliTest, BadInputIsReportedAndSkipped) {
  File("good.txt", "кот");
  // The offset is that of the sequence's first byte: "ok " is bytes 0 to 2, к is 3 and 4, the
  // space 5, and \xC3 at 6 lacks the continuation byte it calls for. In truncated.txt the same
  // count puts the cut-off \xD0 at 5.
  File("bad.txt", "ok \xD0\xBA \xC3\x28 rest");
  File("truncated.txt", "ab \xD0\xBA\xD0");
  // Five bytes: the mark, one whole unit for a, and half a unit for b. The length is passed
  // because of the NUL in the middle.
  File("odd.txt", std::string("\xFF\xFE"
                              "a\0b",
                              5));
  fs::create_directory(dir_ / "folder");
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"missing.txt", "glossomat-cli: missing.txt: No such file or directory\n"},
      {"folder", "glossomat-cli: folder: Is a directory\n"},
      {"bad.txt",
       "glossomat-cli: bad.txt: invalid UTF-8 at byte offset 6; if this is text, name its encoding "
       "with --encoding\n"},
      {"truncated.txt",
       "glossomat-cli: truncated.txt: invalid UTF-8 at byte offset 5 (incomplete sequence at the "
       "end); if this is text, name its encoding with --encoding\n"},
      {"odd.txt", "glossomat-cli: odd.txt: UTF-16 text with an odd number of bytes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The failing name comes first, so the good file is reached only if the tool goes on after an
    // error. The status is 1 all the same.
    const CliRun run = Cli(std::string(c.file) + " good.txt --format tsv");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
    // The good file is still analysed; its rows name it, as one of two inputs.
    EXPECT_EQ(run.out, "file\tword\tcount\ngood.txt\tкот\t1\n");
  }
}

// Status 2 is for a command line the tool can't accept, apart from the 1 of an input it can't
// read. The list holds unknown values, an unknown option, and options whose value is left out.
TEST_F(CliTest, UsageErrorsExitTwoAndHelpAndVersionExitZero) {
  for (const char* arguments :
       {"--format xml", "--bogus", "--format", "--encoding latin1", "-e", "--encoding=utf-7"}) {
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find("Usage: glossomat-cli [--format text|json|tsv] [--encoding NAME] "
                           "[--total]"),
              std::string::npos);
    EXPECT_EQ(run.out, "");
  }
  const CliRun help = Cli("--help");
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the start, so this asks whether the help begins with
  // the usage line.
  EXPECT_EQ(help.out.rfind("Usage: glossomat-cli", 0), 0u);
  EXPECT_NE(help.out.find("--format"), std::string::npos);
  EXPECT_NE(help.out.find("--encoding"), std::string::npos);
  EXPECT_NE(
      Cli("--encoding latin1")
          .err.find("unknown encoding 'latin1'; known encodings: auto, utf-8, utf-16le, utf-16be, "
                    "windows-1251, koi8-r, ibm866, windows-1252\n"),
      std::string::npos);
}

TEST_F(CliTest, VersionNamesTheScanKernelThatRuns) {
  struct Case {
    const char* scan;  // GLOSSOMAT_SCAN, or empty for none
    ScanKernel runs;
  };
  // A name the program doesn't know is not an error: it falls back to the widest kernel, as an
  // empty value does. The expected kernel is worked out in this process, on the same machine as
  // the tool.
  for (const Case& c : {Case{"", WidestScanKernel()}, Case{"scalar", ScanKernel::kScalar},
                        Case{"no-such-kernel", WidestScanKernel()}}) {
    SCOPED_TRACE(c.scan);
    const std::string out = (dir_ / "version").string();
    // Built by hand and not through Cli, since the variable has to be set in front of the
    // program's name, where Cli has no place for it.
    const std::string command = std::string("GLOSSOMAT_SCAN='") + c.scan +
                                "' '" GLOSSOMAT_CLI "' --version >'" + out + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(glossomat::testing::Slurp(out),
              "glossomat-cli 1.0.0\nScan kernel: " + std::string(ScanKernelName(c.runs)) +
                  "\n"
                  "License: MIT. This is free software: you may use, change and share "
                  "it.\n");
  }
}

// The options a text lists, in its order, each as "-f, --format FORMAT" or
// "--total": from the option lines of --help, or from the tagged paragraphs
// (.TP) of the man page's OPTIONS section with the roff markup taken out. A
// value that may be left out is in brackets: "--repeats [K]".
std::vector<std::string> OptionsOfHelp(const std::string& help) {
  // The space or line end required after the value keeps a description from being read as one: in
  // "--total Sum" the S could start a value, but u follows, so the match falls back to no value.
  static const std::regex kOption(R"(^  (-[a-z], )? *(--[a-z-]+)( [A-Z]+| \[[A-Z]+\])?( |$))");
  std::vector<std::string> options;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, kOption)) {
      // An optional group that took no part in the match gives an empty string, so an option
      // without a short form or a value comes out as its long name alone.
      options.push_back(match[1].str() + match[2].str() + match[3].str());
    }
  }
  return options;
}

std::vector<std::string> OptionsOfManPage(const std::string& manPage) {
  static const std::regex kMarkup(R"(\\f[BIR])");
  static const std::regex kOption(R"(^(-[a-z], )?(--[a-z-]+)( [A-Z]+| \[[A-Z]+\])?$)");
  std::vector<std::string> options;
  std::istringstream lines(manPage);
  bool inOptions = false, tagNext = false;
  for (std::string line; std::getline(lines, line);) {
    // Each .SH line switches the section on or off, so tagged paragraphs in other sections are not
    // taken for options.
    if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
    if (!inOptions) continue;
    if (tagNext) {
      // Markup goes first, then the backslash of each "\-". For example, "\fB\-f\fR,
      // \fB\-\-format\fR \fIFORMAT\fR" becomes "\-f, \-\-format FORMAT" and then "-f, --format
      // FORMAT", the shape OptionsOfHelp returns.
      std::string plain = std::regex_replace(line, kMarkup, "");
      for (std::size_t at; (at = plain.find("\\-")) != std::string::npos;) plain.erase(at, 1);
      std::smatch match;
      // EXPECT and not ASSERT, whose plain return doesn't compile in a function that returns a
      // value. A tag that doesn't match still adds an entry, an empty one, so the two lists differ
      // as well.
      EXPECT_TRUE(std::regex_match(plain, match, kOption)) << line;
      options.push_back(match[1].str() + match[2].str() + match[3].str());
    }
    // Set after the tag has been handled, so that only the line right after .TP is read as one and
    // the description below it is passed over.
    tagNext = line == ".TP";
  }
  return options;
}

TEST_F(CliTest, HelpMatchesTheManPage) {
  const std::vector<std::string> help = OptionsOfHelp(Cli("--help").out);
  // Two empty lists would compare equal, so a change of the help's layout that defeats the pattern
  // must fail here. The comparison itself covers order as well as content.
  EXPECT_GE(help.size(), 10u);  // the parsing found the option lines at all
  EXPECT_EQ(help, OptionsOfManPage(glossomat::testing::Slurp(GLOSSOMAT_MAN_PAGE)));
}

// The output's UTF-8 is Qt's, lone surrogates mended as Qt mends them.
TEST(Utf8Of, EncodesAsQtDoes) {
  const std::u16string cases[] = {u"", u"word", u"слово", u"ÀÿĀ", u"€‐\uFFFF", u"a\U0001F600b",
                                  // Split to end the hex escape before the b.
                                  u"a\xD800"  // NOLINT(bugprone-suspicious-missing-comma)
                                  u"b",
                                  u"\xDC00"};
  for (const std::u16string& text : cases) {
    // The length is passed, so the view covers the whole string without looking for a terminator,
    // and lone surrogates reach Qt unchanged.
    const QByteArray qt = QStringView(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
    EXPECT_EQ(glossomat::cli::Utf8Of(text),
              std::string(qt.constData(), static_cast<std::size_t>(qt.size())));
  }
}

// A name that is not UTF-8 goes into JSON as its bytes in base64.
TEST(JsonFileName, Utf8AsItIsOtherBytesAsBase64) {
  // Lengths 0 to 6 go through each kind of ending: no padding, two signs, one sign. The last
  // vector has bytes above 0x7F, which must not be sign-extended: FF FE FD splits into the six-bit
  // values 63, 63, 59, 61, which are "//79".
  const std::pair<std::string_view, std::string_view> vectors[] = {{"", ""},
                                                                   {"f", "Zg=="},
                                                                   {"fo", "Zm8="},
                                                                   {"foo", "Zm9v"},
                                                                   {"foob", "Zm9vYg=="},
                                                                   {"fooba", "Zm9vYmE="},
                                                                   {"foobar", "Zm9vYmFy"},
                                                                   {"\xff\xfe\xfd", "//79"}};
  for (const auto& [bytes, base64] : vectors) EXPECT_EQ(glossomat::cli::Base64(bytes), base64);
  EXPECT_EQ(glossomat::cli::JsonFileName("слово.txt"), "слово.txt");
  // Four ways not to be UTF-8: a byte that never occurs in it, a sequence cut short, an encoded
  // surrogate, and an overlong form of the slash. Each must become an object with the one key
  // "bytes", which a reader can tell from a name given as a plain string.
  for (const char* name : {"bad\xffn.txt", "\xd0", "\xed\xa0\x80.txt", "\xc0\xaf"}) {
    EXPECT_EQ(glossomat::cli::JsonFileName(name),
              nlohmann::ordered_json({{"bytes", glossomat::cli::Base64(name)}}))
        << glossomat::cli::Base64(name);
  }
}

// Words and list lines are encoded into the output eight units at a time,
// the last few with the eight that end the word: every width at every
// place, against the plain encoding.
TEST(Output, EncodesEveryMixOfWidthsAsUtf8Of) {
  // ASCII, two bytes, three bytes, a pair of surrogates, lone ones.
  const std::u16string pieces[] = {u"a", u"я", u"€", u"\U0001F600", u"\xD800", u"\xDC00"};
  // The regular part gives 300 places (1 + 2 + … + 24) × 2 bases × 6 pieces = 3600 words, long
  // enough for three groups of eight. The length counts pieces, so a word with the surrogate pair
  // is one unit longer.
  std::vector<std::u16string> words;
  for (std::size_t length = 1; length <= 24; ++length) {
    for (const std::u16string& base : {pieces[0], pieces[1]}) {
      for (std::size_t odd = 0; odd < length; ++odd) {
        for (const std::u16string& other : pieces) {
          std::u16string word;
          for (std::size_t i = 0; i < length; ++i) word += i == odd ? other : base;
          words.push_back(word);
        }
      }
    }
  }
  // Unsigned, so the multiplication below wraps by definition. The choices use the bits from 16
  // up, as the low bits of such a generator repeat in short cycles.
  std::uint32_t seed = 12345;  // mixed at random, the same each run
  for (int i = 0; i < 2000; ++i) {
    std::u16string word;
    const std::size_t length = 1 + (seed >> 16) % 30;
    for (std::size_t unit = 0; unit < length; ++unit) {
      seed = seed * 1103515245 + 12345;
      // Chance may put the lone high surrogate right before the lone low one. They then form a
      // valid pair, which the writer must join even if a group of eight ends between them.
      word += pieces[(seed >> 16) % 6];
    }
    words.push_back(word);
  }

  std::string written;
  std::string expected;
  {
    // The inner block ends the life of out before the comparison, so anything it still holds and
    // hands on at its end is in written too.
    glossomat::cli::Output out([&](std::string_view bytes) { written += bytes; });
    for (std::size_t i = 0; i < words.size(); ++i) {
      // Every third count is the index itself, up to 5598, and the rest run from 0 to 11, so
      // numbers of one to four digits follow each other and shift where the next word begins.
      const std::int64_t count =
          i % 3 == 0 ? static_cast<std::int64_t>(i) : static_cast<int>(i % 12);
      // The word is written once bare and once as a list line, so both ways into the buffer are
      // mixed in one stream.
      out.AppendUtf8(words[i]);
      out.AppendListLine(words[i], " - ", count);
      expected += glossomat::cli::Utf8Of(words[i]);
      expected += glossomat::cli::Utf8Of(words[i]) + " - " + std::to_string(count) + "\n";
    }
  }
  EXPECT_EQ(written, expected);
}

TEST_F(CliTest, TextOutputIsWhatTheWindowLabelsRead) {
  // The larger sample files span several read chunks.
  for (const fs::path& corpus : glossomat::testing::SampleFiles()) {
    SCOPED_TRACE(corpus.string());
    const std::u16string text = glossomat::testing::ReadCorpusText(corpus);
    glossomat::TWordFreqList table;
    // The expected report is built in this process from the library's own functions, the tool's in
    // a separate one. The empty lambdas only fill the place of the progress callback.
    const glossomat::TTextStats stats = glossomat::AnalyzeText(text, table, [](int) {});
    std::string expected;
    for (const auto& label : glossomat::FigureLabelTexts(stats, glossomat::InputLineCount(text))) {
      expected += glossomat::cli::Utf8Of(label) + "\n";
    }
    expected += "\n";
    // Sorting has to come before RenderLines, which is expected to give the lines in the order the
    // tool prints them.
    table.OrderByCount([](int) {});
    for (const auto& line : table.RenderLines()) expected += glossomat::cli::Utf8Of(line) + "\n";
    // Single quotes make the path one argument for the shell even if it has spaces.
    std::string quotedPath = "'";
    quotedPath.append(corpus.string()).append("'");
    const CliRun run = Cli(quotedPath);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
  }
}

}  // namespace

namespace {

TEST_F(CliTest, JsonNamesTheEncodingOfEachTextAlsoInATotal) {
  File("u.txt", "\xD0\xBA\xD0\xBE\xD1\x82");        // кот in UTF-8
  File("w.txt", "\xEA\xEE\xF2 \xE8 \xEA\xEE\xF2");  // кот и кот in windows-1251
  const CliRun each = Cli("--format json u.txt w.txt");
  EXPECT_NE(each.out.find("{\"file\":\"u.txt\",\"encoding\":\"utf-8\","), std::string::npos);
  EXPECT_NE(each.out.find("{\"file\":\"w.txt\",\"encoding\":\"windows-1251\","), std::string::npos);
  // A total has lists under "files" and "encodings" in place of "file" and "encoding", both in the
  // order of the arguments.
  const CliRun total = Cli("--format json --total u.txt w.txt");
  EXPECT_EQ(total.status, 0) << total.err;
  EXPECT_NE(total.out.find("{\"files\":[\"u.txt\",\"w.txt\"],"
                           "\"encodings\":[\"utf-8\",\"windows-1251\"],"),
            std::string::npos)
      << total.out;
  // One кот from the UTF-8 file and two from the windows-1251 file make 3: words are joined after
  // decoding. The brackets close right after it because и, a stop word, is not listed.
  EXPECT_NE(total.out.find("\"frequency\":[[\"\xD0\xBA\xD0\xBE\xD1\x82\",3]]"), std::string::npos);
}

}  // namespace

// The list is written an entry at a time and handed on in pieces; the bytes
// must be those of the whole object dumped at once, in every shape a block
// takes: empty list, a list longer than one piece, a total, names that need
// escaping or are not UTF-8.
TEST(WriteJson, SameBytesAsTheWholeObjectDumped) {
  using glossomat::cli::Block;
  // The entries alone come to about 529,000 bytes of JSON, over the 256 KiB that the check on the
  // number of pieces asks for. Word lengths vary from 5 to 11 letters, so entries don't fall
  // evenly on the edges of the pieces.
  std::vector<glossomat::CountedWord> longList;
  for (int i = 0; i < 20'000; ++i) {
    longList.push_back({u"слово" + std::u16string(static_cast<std::size_t>(i % 7), u'я'), i});
  }
  const Block cases[] = {
      {.names = {"plain.txt"}, .encodings = {"utf-8"}},
      {.names = {"we\"ird\\name\t\xFF.txt"},
       .encodings = {"windows-1251"},
       .frequency = {{u"кот", 3}, {u"dog", 1}}},
      {.names = {"a.txt", "b.txt"},
       .encodings = {"utf-8", "koi8-r"},
       .isTotal = true,
       .frequency = longList},
  };
  for (const Block& block : cases) {
    // ordered_json keeps keys as they are inserted, while plain json would sort them and the bytes
    // could not match. The assignments below therefore have to stay in the order of the output.
    nlohmann::ordered_json figures = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < glossomat::kFigureLabelCount; ++i) {
      figures[std::string(glossomat::kFigureFields[i].key)] = block.figures[i];
    }
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    if (block.isTotal) {
      object["files"] = block.names;
      object["encodings"] = block.encodings;
    } else {
      // A name that is not UTF-8 goes as its bytes (see JsonFileName).
      object["file"] = glossomat::cli::JsonFileName(block.names.front());
      object["encoding"] = block.encodings.front();
    }
    object["figures"] = figures;
    // Set before the loop so that an empty list still gives "frequency":[]; without it the key
    // would be missing altogether.
    object["frequency"] = nlohmann::ordered_json::array();
    for (const auto& entry : block.frequency) {
      object["frequency"].push_back({glossomat::cli::Utf8Of(entry.word), entry.count});
    }
    const std::string whole =
        object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::vector<std::size_t> pieces;
    std::string written;
    {
      glossomat::cli::Output out([&](std::string_view bytes) {
        // The size of each piece is noted as it comes, since the joined text can't show whether
        // the output was streamed or held back whole.
        pieces.push_back(bytes.size());
        written += bytes;
      });
      glossomat::cli::Write(glossomat::cli::Format::kJson, block, out);
    }
    EXPECT_EQ(written, whole);
    // A long list goes out in several pieces, none of them the whole.
    ASSERT_GT(whole.size(), 0u);
    if (whole.size() > 256 * 1024) {
      EXPECT_GT(pieces.size(), 2u);
    }
  }
}

namespace {

// One input analysed in process, as each of the tool's inputs is: the report
// of a file in each of its encodings, and the failures named as the tool
// names them.
TEST_F(CliTest, AnalyzeInputReportsOrNamesTheFailure) {
  using glossomat::textfile::Encoding;
  // Written with CR LF, the form in which breaks are counted. The UTF-8 file below has a bare LF
  // and must still give the same figures.
  const std::u16string text = u"Кот и кот.\r\nThe cat";
  glossomat::TWordFreqList table;
  const glossomat::TTextStats stats = glossomat::AnalyzeText(text, table, [](int) {});
  File("utf8.txt", "\xD0\x9A\xD0\xBE\xD1\x82 \xD0\xB8 \xD0\xBA\xD0\xBE\xD1\x82.\nThe cat");
  File("cp1251.txt", "\xCA\xEE\xF2 \xE8 \xEA\xEE\xF2.\r\nThe cat");
  // К is bytes 0 and 1; the \xD0 at 2 starts a letter that never ends.
  File("broken.txt", "\xD0\x9A\xD0");
  std::filesystem::create_directory(dir_ / "folder");
  struct Case {
    std::string name;
    Encoding encoding;
    const char* encodingName;  // of the report; null when it fails
    const char* failure;       // a part of the failure
  };
  const Case cases[] = {
      {"utf8.txt", Encoding::kAuto, "utf-8", ""},
      {"cp1251.txt", Encoding::kAuto, "windows-1251", ""},
      {"cp1251.txt", Encoding::kWindows1251, "windows-1251", ""},
      {"folder", Encoding::kAuto, nullptr, "Is a directory"},
      {"missing.txt", Encoding::kAuto, nullptr, "No such file or directory"},
      {"broken.txt", Encoding::kUtf8, nullptr, "byte offset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string failure;
    // The path is joined to the folder because this process, unlike a run through Cli, doesn't
    // change into it. The reason for a failure comes back through the last argument.
    const std::optional<glossomat::cli::Report> report =
        glossomat::cli::AnalyzeInput((dir_ / c.name).string(), true, c.encoding,
                                     glossomat::StopWordSet::BuiltIn(), true, failure);
    // A failing case stops here: there is no report to look into, and the checks below would read
    // an empty optional.
    if (c.encodingName == nullptr) {
      EXPECT_FALSE(report);
      EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
      continue;
    }
    ASSERT_TRUE(report) << failure;
    EXPECT_EQ(report->encoding, c.encodingName);
    EXPECT_EQ(report->stats, stats);
    EXPECT_EQ(report->lines, 2);
    EXPECT_EQ(report->table.RenderLines(), table.RenderLines());
    EXPECT_TRUE(report->scan);  // asked for the metrics
  }
  // Standard input is read by the first "-" only: a later one reads nothing.
  std::string failure;
  // The false after "-" marks an input that is not the first to name standard input. It succeeds
  // as an empty text, with 0 lines and not 1, and is no failure.
  const std::optional<glossomat::cli::Report> later = glossomat::cli::AnalyzeInput(
      "-", false, Encoding::kAuto, glossomat::StopWordSet::BuiltIn(), false, failure);
  ASSERT_TRUE(later) << failure;
  glossomat::TWordFreqList none;
  EXPECT_EQ(later->stats, glossomat::AnalyzeText(u"", none, [](int) {}));
  EXPECT_EQ(later->lines, 0);
  // Metrics were not asked for this time, so the report must leave the scan unset.
  EXPECT_FALSE(later->scan);
}

}  // namespace
