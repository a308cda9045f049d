// The whole-file reader on a table of files: every encoding it reads, files it
// refuses, a forced encoding and the length limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>

#include "corpus_text.h"
#include "glossomat/textfile/text_file.h"
#include "legacy_bytes.h"

namespace glossomat::textfile {
using glossomat::testing::Utf16Bytes;

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class ReadTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(GLOSSOMAT_TEST_TMP) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  fs::path File(const std::string& name, const std::string& bytes) const {
    fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir_;
};

const std::u16string kRussian = u"Съешь же ещё этих мягких булок,\nда выпей чаю.\r\nКонец.";
const std::u16string kRussianCrLf = u"Съешь же ещё этих мягких булок,\r\nда выпей чаю.\r\nКонец.";
constexpr char kPngStart[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0";
const std::string kPng(kPngStart, sizeof kPngStart - 1);  // the NUL bytes included

TEST_F(ReadTextFileTest, TableOfFiles) {
  const std::string utf8 = glossomat::testing::Utf8FromUtf16(kRussian);
  const struct {
    const char* name;
    std::string bytes;
    Encoding encoding;  // expected; kAuto when an error is
    std::u16string text;
    std::string error;
  } cases[] = {
      {"utf-8", utf8, Encoding::kUtf8, kRussianCrLf, ""},
      {"utf-8 with bom", "\xEF\xBB\xBF" + utf8, Encoding::kUtf8, kRussianCrLf, ""},
      {"ascii", "plain\rtext", Encoding::kUtf8, u"plain\r\ntext", ""},
      {"empty", "", Encoding::kUtf8, u"", ""},
      {"utf-16le", Utf16Bytes(kRussian, false), Encoding::kUtf16Le, kRussianCrLf, ""},
      {"utf-16be", Utf16Bytes(kRussian, true), Encoding::kUtf16Be, kRussianCrLf, ""},
      {"windows-1251", EightBitBytes(kRussian, Encoding::kWindows1251), Encoding::kWindows1251,
       kRussianCrLf, ""},
      {"koi8-r", EightBitBytes(kRussian, Encoding::kKoi8R), Encoding::kKoi8R, kRussianCrLf, ""},
      {"ibm866", EightBitBytes(kRussian, Encoding::kIbm866), Encoding::kIbm866, kRussianCrLf, ""},
      {"windows-1252", EightBitBytes(u"Déjà vu, naïve café.\n", Encoding::kWindows1252),
       Encoding::kWindows1252, u"Déjà vu, naïve café.\r\n", ""},
      {"one cp1251 sentence", "\xCC\xE0\xEC\xE0 \xEC\xFB\xEB\xE0 \xF0\xE0\xEC\xF3.",
       Encoding::kWindows1251, u"Мама мыла раму.", ""},
      {"png", kPng, Encoding::kAuto, u"", "invalid UTF-8 at byte offset 0"},
      {"damaged utf-8", utf8.substr(0, 10) + "\xFF" + utf8.substr(10), Encoding::kAuto, u"",
       "invalid UTF-8 at byte offset 10"},
      {"cut-off utf-8", utf8.substr(0, utf8.size() - 8), Encoding::kAuto, u"",
       "invalid UTF-8 at byte offset " + std::to_string(utf8.size() - 9) +
           " (incomplete sequence at the end)"},
      {"8-bit text after a NUL", std::string("ab\0 \xCC\xE0\xEC\xE0", 8), Encoding::kAuto, u"",
       "invalid UTF-8 at byte offset 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileText read = ReadTextFile(File("file", c.bytes));
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.encoding, c.encoding);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.length, static_cast<std::int64_t>(c.text.size()));
    EXPECT_FALSE(read.tooLong);
  }
}

TEST_F(ReadTextFileTest, ForcedEncodings) {
  const std::string cp1251 = EightBitBytes(kRussian, Encoding::kWindows1251);
  const struct {
    Encoding forced;
    std::string bytes;
    std::u16string text;
    std::string error;
  } cases[] = {
      // Read as KOI8-R, the same bytes give other letters.
      {Encoding::kKoi8R, "\xCC\xE0\xEC\xE0", u"лЮЛЮ", ""},
      {Encoding::kWindows1251, cp1251, kRussianCrLf, ""},
      {Encoding::kUtf8, "\xEF\xBB\xBFok", u"ok", ""},
      {Encoding::kUtf8, cp1251, u"", "invalid UTF-8 at byte offset 0"},
      {Encoding::kUtf16Le, "\xFF\xFEo\0k\0"s, u"ok", ""},
      {Encoding::kUtf16Be, "\0o\0k"s, u"ok", ""},
      {Encoding::kWindows1251, "ab\0"s, u"", "invalid windows-1251 at byte offset 2"},
      {Encoding::kWindows1251, "ab\x98", u"", "invalid windows-1251 at byte offset 2"},
      {Encoding::kWindows1252, "\x81", u"", "invalid windows-1252 at byte offset 0"},
      {Encoding::kIbm866, "a\x7F\x1A", u"", "invalid ibm866 at byte offset 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(EncodingName(c.forced)) + ": " + c.error);
    const FileText read = ReadTextFile(File("file", c.bytes), c.forced);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.text, c.text);
    if (c.error.empty()) {
      EXPECT_EQ(read.encoding, c.forced);
    }
  }
}

TEST_F(ReadTextFileTest, PastTheLimitStopsAndKeepsNoText) {
  // 3 lines of 4 letters: 3 * 4 + 2 * 2 units with CR LF.
  const fs::path path = File("long", "\xEF\xF0\xE8\xE2\n\xEF\xF0\xE8\xE2\n\xEF\xF0\xE8\xE2");
  const FileText within = ReadTextFile(path, Encoding::kAuto, 16);
  EXPECT_FALSE(within.tooLong);
  EXPECT_EQ(within.text, u"прив\r\nприв\r\nприв");
  const FileText past = ReadTextFile(path, Encoding::kAuto, 15);
  EXPECT_TRUE(past.tooLong);
  EXPECT_EQ(past.length, 16);
  EXPECT_EQ(past.text, u"");
  EXPECT_EQ(past.error, "");
  EXPECT_EQ(past.problem.kind, ReadProblem::Kind::kTooLong);
  EXPECT_EQ(past.problem.limit, 15);
  EXPECT_EQ(past.encoding, Encoding::kWindows1251);
}

TEST_F(ReadTextFileTest, LongFilesPastTheSample) {
  // The 8-bit text starts late and goes on well past the sample.
  std::u16string text(100'000, u'x');
  for (int i = 0; i < 20'000; ++i) text += u"слово ";
  const FileText read = ReadTextFile(File("long", EightBitBytes(text, Encoding::kKoi8R)));
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.encoding, Encoding::kKoi8R);
  EXPECT_EQ(read.text, text);
  // A UTF-8 file whose damage lies past the sample still says where.
  std::string utf8 = glossomat::testing::Utf8FromUtf16(text);
  utf8.back() = '\xFF';
  EXPECT_EQ(ReadTextFile(File("damaged", utf8)).error,
            "invalid UTF-8 at byte offset " + std::to_string(utf8.size() - 1));
  // An 8-bit text with a NUL past the sample: the place where UTF-8 broke.
  std::string legacy = EightBitBytes(text, Encoding::kWindows1251);
  legacy[legacy.size() - 2] = '\0';
  EXPECT_EQ(ReadTextFile(File("nul", legacy)).error, "invalid UTF-8 at byte offset 100000");
}

TEST_F(ReadTextFileTest, MissingFileAndFolder) {
  EXPECT_EQ(ReadTextFile(dir_ / "missing").error, "No such file or directory");
  EXPECT_EQ(ReadTextFile(dir_).error, "Is a directory");
  EXPECT_EQ(ReadTextFile(dir_ / "missing").problem.systemError, ENOENT);
}

// A file of `bytes` bytes that starts with `start` and takes no room on the disk.
fs::path SparseFile(const fs::path& path, const std::string& start, std::uint64_t bytes) {
  std::ofstream(path, std::ios::binary) << start;
  fs::resize_file(path, bytes);
  return path;
}

// Files whose text cannot fit under the limit end the read as soon as that
// is known: before reading when the size alone shows it, after the first
// chunk once the encoding does, at the limit for a device that never ends.
TEST_F(ReadTextFileTest, PastTheLimitEndsAsSoonAsItIsKnown) {
  constexpr std::int64_t kLimit = 200'000;  // files past it span several 256 KiB reads
  std::u16string manyLines;
  while (manyLines.size() < 2 * kLimit) manyLines += kRussian;
  const struct {
    const char* name;
    fs::path path;
    int mostChunks;  // chunks read and kept before the refusal
  } cases[] = {
      {"3 GB", SparseFile(dir_ / "huge", "text", std::uint64_t{3} << 30), 0},
      {"UTF-8 past three bytes a unit", SparseFile(dir_ / "utf8", "text", 3 * kLimit + 10), 0},
      {"UTF-16 past two bytes a unit", SparseFile(dir_ / "utf16", "\xFF\xFE", 2 * kLimit + 10), 0},
      {"8-bit past one byte a unit",
       File("cp1251", EightBitBytes(manyLines, Encoding::kWindows1251)), 0},
      {"a device that never ends", "/dev/zero", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int chunks = 0;
    ReadControl control;
    control.progress = [&](std::uint64_t, std::uint64_t) { ++chunks; };
    const FileText read = ReadTextFile(c.path, Encoding::kAuto, kLimit, control);
    EXPECT_TRUE(read.tooLong);
    EXPECT_GT(read.length, kLimit);
    EXPECT_EQ(read.problem.kind, ReadProblem::Kind::kTooLong);
    EXPECT_EQ(read.text, u"");
    EXPECT_LE(chunks, c.mostChunks);
  }
}

// A file that changes between its opening and its end has no true text.
TEST_F(ReadTextFileTest, AFileThatShrankOrGrewWhileBeingReadIsRefused) {
  const std::string text(600'000, 'a');  // past the first chunk
  const fs::path path = dir_ / "changing.txt";
  const struct {
    const char* what;
    std::function<void()> change;
    ReadProblem::Kind kind;
    std::string error;
  } cases[] = {
      {"as it was", [] {}, ReadProblem::Kind::kNone, ""},
      {"cut short", [&] { fs::resize_file(path, 1000); }, ReadProblem::Kind::kShrank,
       "file shrank while being read"},
      {"emptied", [&] { fs::resize_file(path, 0); }, ReadProblem::Kind::kShrank,
       "file shrank while being read"},
      {"appended to", [&] { std::ofstream(path, std::ios::app) << " b"; }, ReadProblem::Kind::kGrew,
       "file grew while being read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary) << text;
    ReadControl control;
    bool changed = false;
    control.progress = [&](std::uint64_t, std::uint64_t) {
      if (!std::exchange(changed, true)) c.change();
    };
    const FileText read = ReadTextFile(path, Encoding::kAuto, -1, control);
    EXPECT_TRUE(changed);
    EXPECT_EQ(read.problem.kind, c.kind);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.text.size(), c.error.empty() ? text.size() : 0);
  }
  // A file of /proc has no size to hold its reading to.
  EXPECT_EQ(ReadTextFile("/proc/self/status").error, "");
}

// A word or two in an 8-bit encoding is read on a guess, which is told; a
// sentence is not.
TEST_F(ReadTextFileTest, AGuessOnAFewLettersIsTold) {
  const struct {
    const char* name;
    std::string bytes;
    bool weak;
  } cases[] = {
      {"Я in KOI8-R, с in windows-1251", "\xF1", true},
      {"a sentence in KOI8-R", "\xED\xC1\xCD\xC1 \xCD\xD9\xCC\xC1 \xD2\xC1\xCD\xD5.", false},
      {"utf-8", "\xD1\x91\xD0\xB6", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileText read = ReadTextFile(File("guess.txt", c.bytes));
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.weakGuess, c.weak);
  }
}

// A FIFO: read once a writer comes, and a stop ends the wait for one.
TEST_F(ReadTextFileTest, AFifoIsWaitedOnUntilItEndsOrTheReadIsStopped) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    ReadStop stop;
    ReadControl control;
    control.stop = &stop;
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      stop.Request();
    });
    const FileText read = ReadTextFile(fifo, Encoding::kAuto, -1, control);
    stopper.join();
    EXPECT_EQ(read.problem.kind, ReadProblem::Kind::kCancelled);
    EXPECT_EQ(read.error, "cancelled");
  }
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const std::string_view piece : {"кот ", "и ", "пёс\n"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ASSERT_EQ(::write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
    }
    ::close(fd);
  });
  const FileText read = ReadTextFile(fifo);
  writer.join();
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.text, u"кот и пёс\r\n");
}

}  // namespace
}  // namespace glossomat::textfile
