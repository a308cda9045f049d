// Inputs and arguments that a careless or hostile caller may give
// glossomat-cli: each must end in the right result or a clear error, never a
// wrong figure, a hang or all the memory.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_run.h"

namespace {

using glossomat::testing::CliRun;
using glossomat::testing::CliTest;

// The JSON objects of a run, one per line.
std::vector<nlohmann::json> Objects(const std::string& out) {
  std::vector<nlohmann::json> objects;
  std::size_t start = 0;
  // An object counts only once its line break is found, so output cut off before the final one
  // gives an object fewer. A line break inside a JSON string is escaped, so a raw one can only
  // stand between objects.
  for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    objects.push_back(nlohmann::json::parse(out.substr(start, end - start)));
  }
  return objects;
}

using HostileInputTest = CliTest;

// The files below are written once and shared by all rows. Each row runs three times in a loop, so
// a pipeline that makes a file of its own must bear finding it there already, as truncate and a
// plain redirection do.
TEST_F(HostileInputTest, TableOfCases) {
  File("mama.txt", "Мама мыла раму.");
  File("a\nb", "кот");
  File("c.txt", "пёс");
  std::string words;  // 200,000 words of four letters: a list of 1.4 MB in TSV
  for (int n = 0; n < 200000; ++n) {
    // Writes n in base 26, lowest digit first: 27 gives "bbaa". Four places allow 456,976 words,
    // so the 200,000 here are all different and each gets a line of its own in the list.
    for (int place = 0, rest = n; place < 4; ++place, rest /= 26) words += char('a' + rest % 26);
    words += ' ';
  }
  File("words.txt", words);
  std::string many;  // 21 short files, as many names
  for (int n = 1; n <= 21; ++n) {
    // Each file has its own number of letters "a", so its character count tells which file an
    // object came from.
    File("many_" + std::to_string(n) + ".txt",
         "слово " + std::string(static_cast<std::size_t>(n), 'a'));
    many += " many_" + std::to_string(n) + ".txt";
  }
  const std::string wordList = Shell("CLI --format tsv words.txt").out;
  // The same numbers read through a single "-", as the reference for the run that names standard
  // input twice.
  const std::string numbers = Shell("seq 1 300000 | CLI --format json -").out;
  const struct Case {
    const char* name;
    std::string pipeline;
    int status;
    const char* error;  // what standard error starts with
    // Some checks capture wordList or numbers by reference, which works because both are declared
    // before the table and outlive it.
    std::function<void(const std::string& out)> checkOut;
    // The sanitizers' runtime probes memory with writes of its own, which an
    // injected write error breaks.
    bool underSanitizers = true;
  } cases[] = {
      {"standard input named twice is read once, by the first",
       "seq 1 300000 | CLI --format json - -", 0, "",
       [&](const std::string& out) {
         const auto objects = Objects(out);
         // Fatal, because the lines below index the vector, and reading past its end would be
         // undefined.
         ASSERT_EQ(objects.size(), 2u);
         EXPECT_EQ(objects[0], Objects(numbers).at(0));
         // The first "-" has read the pipe to its end, so the second finds an empty text: it still
         // gets an object, with zeros, and is no error.
         EXPECT_EQ(objects[1]["figures"]["TotalChars"], 0);
         EXPECT_EQ(objects[1]["frequency"].size(), 0u);
       }},
      {"a stop-word file that never ends", "CLI --stop-words /dev/zero mama.txt", 2,
       "glossomat-cli: --stop-words: /dev/zero: file too large: more than 64 MiB\n",
       [](const std::string& out) { EXPECT_EQ(out, ""); }},
      {"UTF-16LE without a byte-order mark",
       "printf 'привет мир' | iconv -f UTF-8 -t UTF-16LE | CLI --format tsv", 0, "",
       [](const std::string& out) { EXPECT_EQ(out, "word\tcount\nпривет\t1\nмир\t1\n"); }},
      {"UTF-16BE without a byte-order mark",
       "printf 'Hello, мир!\\n' | iconv -f UTF-8 -t UTF-16BE | CLI --format json", 0, "",
       [](const std::string& out) {
         const auto objects = Objects(out);
         ASSERT_EQ(objects.size(), 1u);
         EXPECT_EQ(objects[0]["encoding"], "utf-16be");
         // The text has 12 characters with its line break, which counts as two because decoding
         // turns it into CR LF: 11 + 2 = 13.
         EXPECT_EQ(objects[0]["figures"]["TotalChars"], 13);
       }},
      {"bytes that are neither UTF-16 nor text", "printf '\\211PNG\\0\\0' | CLI", 1,
       "glossomat-cli: -: invalid UTF-8 at byte offset 0; if this is text, name its encoding with "
       "--encoding\n",
       [](const std::string& out) { EXPECT_EQ(out, ""); }},
      {"help into a full disk", "CLI --help >/dev/full", 1,
       "glossomat-cli: write error: ", [](const std::string&) {}},
      {"version into a full disk", "CLI --version >/dev/full", 1,
       "glossomat-cli: write error: ", [](const std::string&) {}},
      {"a count past every range", "CLI --top 99999999999999999999 mama.txt", 2,
       "glossomat-cli: --top: Value 99999999999999999999 is out of range 0 to "
       "9223372036854775807\n",
       [](const std::string& out) { EXPECT_EQ(out, ""); }},
      {"the largest count", "CLI --top 9223372036854775807 --format tsv mama.txt", 0, "",
       [](const std::string& out) { EXPECT_EQ(out, "word\tcount\nмама\t1\nмыла\t1\nраму\t1\n"); }},
      {"a line break in a header", "CLI --format text --top 0 'a\nb' c.txt", 0, "",
       [](const std::string& out) {
         // The name is printed quoted, with its line break as \n, so the header stays on one line
         // and cannot be mistaken for text of the output.
         EXPECT_EQ(out.rfind("==> $'a\\nb' <==\n", 0), 0u) << out;
         EXPECT_NE(out.find("\n==> c.txt <==\n"), std::string::npos) << out;
       }},
      {"a terminal escape and a byte that is not UTF-8 in a message",
       "CLI \"$(printf '\\033[2J\\377x')\" mama.txt >/dev/null", 1,
       "glossomat-cli: $'\\033[2J\\377x': No such file or directory\n", [](const std::string&) {}},
      {"a file whose size alone is past the limit", "truncate -s 7G huge.txt && CLI huge.txt", 1,
       "glossomat-cli: huge.txt: text too long: more than 2147483644 UTF-16 code units\n",
       [](const std::string& out) { EXPECT_EQ(out, ""); }},
      {"a terminal escape in an option's value", "CLI --format \"$(printf 'x\\033[2Jy')\"", 2,
       "glossomat-cli: --format: x\\033[2Jy not in {text,json,tsv}\n",
       [](const std::string& out) { EXPECT_EQ(out, ""); }},
      {"a write that fails midway is the last one tried",
       "strace -f -qq -o /dev/null -e trace=write -e inject=write:error=EIO:when=5 "
       "CLI --format tsv words.txt",
       1, "glossomat-cli: write error: Input/output error\n",
       [&](const std::string& out) {
         EXPECT_LT(out.size(), wordList.size());
         // Only the fifth write is made to fail. If the program went on writing after it, the
         // output would have a gap and no longer match the start of the full list.
         EXPECT_EQ(wordList.compare(0, out.size(), out), 0) << "not the list's beginning";
       },
       false},
      {"a name that is not UTF-8, in JSON",
       "printf x > \"$(printf 'bad\\377n.txt')\" && "
       "CLI --format json \"$(printf 'bad\\377n.txt')\" mama.txt",
       0, "",
       [](const std::string& out) {
         const auto objects = Objects(out);
         ASSERT_EQ(objects.size(), 2u);
         // A JSON string cannot hold bytes that are not Unicode text, so such a name becomes an
         // object with a "bytes" key, while an ordinary name stays a string.
         EXPECT_EQ(objects[0]["file"], nlohmann::json({{"bytes", "YmFk/24udHh0"}}));
         EXPECT_EQ(objects[1]["file"], "mama.txt");
       }},
      {"a name that is not UTF-8, in a JSON total",
       "printf x > \"$(printf 'bad\\377n.txt')\" && "
       "CLI --total --format json mama.txt \"$(printf 'bad\\377n.txt')\"",
       0, "",
       [](const std::string& out) {
         const auto objects = Objects(out);
         ASSERT_EQ(objects.size(), 1u);
         // Both forms of name may stand in one array, in the order of the arguments.
         EXPECT_EQ(objects[0]["files"],
                   nlohmann::json::parse(R"(["mama.txt", {"bytes": "YmFk/24udHh0"}])"));
       }},
      {"many files within few descriptors", "ulimit -n 10 && CLI --format json" + many, 0, "",
       [](const std::string& out) {
         // Ten descriptors, three of them the standard streams, cannot hold 21 files open at once,
         // so files must be closed as the run goes along.
         const auto objects = Objects(out);
         ASSERT_EQ(objects.size(), 21u);
         for (std::size_t n = 1; n <= 21; ++n) {
           // Five letters of "слово", a space and n times "a": 7 for the first file, 27 for the
           // last. This also checks that the objects come in argument order.
           EXPECT_EQ(objects[n - 1]["figures"]["TotalChars"], 6 + n);
         }
       }},
      {"many files within few descriptors, in a total",
       "ulimit -n 10 && CLI --total --format tsv" + many, 0, "",
       [](const std::string& out) { EXPECT_EQ(out.rfind("word\tcount\nслово\t21\n", 0), 0u); }},
      // A closed descriptor is never handed to a file or pipe of ours.
      {"standard input closed", "CLI <&-", 1, "glossomat-cli: -: Bad file descriptor\n",
       [](const std::string& out) { EXPECT_EQ(out, ""); }},
      {"standard input closed, with --total", "CLI --total --format json <&-", 1,
       "glossomat-cli: -: Bad file descriptor\n", [](const std::string&) {}},
      {"standard input closed, after a stop-word file", "CLI --stop-words c.txt - <&-", 1,
       "glossomat-cli: -: Bad file descriptor\n",
       [](const std::string& out) { EXPECT_EQ(out, ""); }},
      {"standard input closed, after a file", "CLI --format json mama.txt - <&-", 1,
       "glossomat-cli: -: Bad file descriptor\n",
       [](const std::string& out) {
         const auto objects = Objects(out);
         ASSERT_EQ(objects.size(), 1u);
         // The file read before the failing "-" keeps its full result although the status is 1.
         EXPECT_EQ(objects[0]["figures"]["TotalChars"], 15);
       }},
      {"standard output closed", "CLI mama.txt >&-", 1,
       "glossomat-cli: write error: Bad file descriptor\n", [](const std::string&) {}},
      {"standard error closed", "CLI --format json no-such.txt mama.txt - 2>&-", 1, "",
       [](const std::string& out) {
         const auto objects = Objects(out);
         // The missing file adds no object and "-" reads as empty. A message that strayed into
         // standard output would make the parsing above fail.
         ASSERT_EQ(objects.size(), 2u);
         EXPECT_EQ(objects[0]["figures"]["TotalChars"], 15);
         EXPECT_EQ(objects[1]["figures"]["TotalChars"], 0);
       }},
      {"a line break in a stop-word file's name", "CLI --stop-words 'no\nsuch' mama.txt", 2,
       "glossomat-cli: --stop-words: $'no\\nsuch': No such file or directory\n",
       [](const std::string&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    if (!c.underSanitizers) continue;
#endif
    for (int run = 0; run < 3; ++run) {  // the same every run
      const CliRun result = Shell(c.pipeline);
      EXPECT_EQ(result.status, c.status) << result.err;
      // An empty prefix matches whatever was printed, so rows that expect silence need a check of
      // their own.
      if (std::string(c.error).empty()) {
        EXPECT_EQ(result.err, "");
      } else {
        EXPECT_EQ(result.err.rfind(c.error, 0), 0u) << result.err;
      }
      // A fatal assertion in here returns from the check alone; the loop goes on to the next run.
      c.checkOut(result.out);
    }
  }
}

// Under a memory limit, a text too large for it fails alone and named; the
// sanitizers' shadow memory does not fit under such a limit at all.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST_F(HostileInputTest, RunningOutOfMemoryFailsThatInputAlone) {
  std::string distinct;  // 1.5 million words of five letters, each once
  for (int n = 0; n < 1'500'000; ++n) {
    // The digits of n in base 26 again; five places allow 11,881,376 words, so none repeats.
    for (int place = 0, rest = n; place < 5; ++place, rest /= 26) distinct += char('a' + rest % 26);
    distinct += ' ';
  }
  File("distinct.txt", distinct);
  File("mama.txt", "Мама мыла раму.");
  // The limit is in KiB, about 98 MiB, and holds for what this shell starts. The text is only 9
  // MB, so it is the work on its distinct words that must run out.
  const CliRun run = Shell("ulimit -v 100000 && CLI --format json distinct.txt mama.txt");
  EXPECT_EQ(run.status, 1);
  // Compared whole, not by its start, so a second message about mama.txt would fail the test.
  EXPECT_EQ(run.err, "glossomat-cli: distinct.txt: memory exhausted\n");
  const auto objects = Objects(run.out);
  ASSERT_EQ(objects.size(), 1u) << run.out;
  EXPECT_EQ(objects[0]["file"], "mama.txt");
  EXPECT_EQ(objects[0]["figures"]["TotalChars"], 15);
}
#endif

}  // namespace
