// The reading thread hands over the whole text in order, and stops when told
// even while the pipe it reads stays open and silent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "glossomat/textfile/decoded_parts.h"

namespace glossomat::textfile {
namespace {

class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe(ends_), 0); }
  ~Pipe() {
    for (const int end : ends_) {
      if (end >= 0) ::close(end);
    }
  }
  int ReadEnd() const { return ends_[0]; }
  void Write(const std::string& bytes) const {
    ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriteEnd() {
    ::close(ends_[1]);
    ends_[1] = -1;
  }

 private:
  int ends_[2] = {-1, -1};
};

TEST(DecodedParts, HandsOverEveryPartInOrder) {
  Pipe pipe;
  std::u16string expected;
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      pipe.Write("строка " + std::to_string(i) + "\n");
    }
    pipe.CloseWriteEnd();
  });
  for (int i = 0; i < 2000; ++i) {
    const std::string number = std::to_string(i);
    expected += u"строка " + std::u16string(number.begin(), number.end()) + u"\r\n";
  }
  std::u16string text;
  {
    DecodedParts parts(pipe.ReadEnd());
    while (const std::u16string* part = parts.Next()) text += *part;
    EXPECT_EQ(parts.Error(), "");
  }
  writer.join();
  EXPECT_EQ(text, expected);
}

TEST(DecodedParts, StopsWhileThePipeStaysOpenAndSilent) {
  Pipe pipe;
  // ASCII: text outside it waits until the encoding is known.
  pipe.Write("cat ");
  {
    DecodedParts parts(pipe.ReadEnd());
    const std::u16string* part = parts.Next();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(*part, u"cat ");
  }  // the reader waits on the pipe here; leaving the scope must end it
  SUCCEED();
}

TEST(DecodedParts, ReportsADecodingErrorAndTheEncoding) {
  const struct {
    std::string bytes;
    Encoding forced, encoding;
    std::string error;
  } cases[] = {
      {"ab\xC3(", Encoding::kUtf8, Encoding::kUtf8, "invalid UTF-8 at byte offset 2"},
      {"caf\xE9 au lait", Encoding::kAuto, Encoding::kWindows1252, ""},
      {"\xCF\xF0\xE8\xE2\xE5\xF2!", Encoding::kAuto, Encoding::kWindows1251, ""},
  };
  for (const auto& c : cases) {
    Pipe pipe;
    pipe.Write(c.bytes);
    pipe.CloseWriteEnd();
    DecodedParts parts(pipe.ReadEnd(), c.forced);
    while (parts.Next() != nullptr) {
    }
    EXPECT_EQ(parts.Error(), c.error);
    if (c.error.empty()) {
      EXPECT_EQ(parts.encoding(), c.encoding);
    }
  }
}

// A file that changes between its opening and its end has no true figures.
TEST(DecodedParts, AFileThatShrankOrGrewWhileBeingReadFails) {
  const std::filesystem::path path = std::filesystem::path(GLOSSOMAT_TEST_TMP) / "changing.txt";
  std::filesystem::create_directories(path.parent_path());
  const std::string text(300'000, 'a');  // past the first read's 128 KiB
  const struct {
    const char* what;
    std::function<void()> change;
    std::string error;
    std::size_t unitsBefore;  // what had been handed over at most
  } cases[] = {
      {"as it was", [] {}, "", text.size()},
      {"cut short", [&] { std::filesystem::resize_file(path, 1000); },
       "file shrank while being read", 1000},
      {"emptied", [&] { std::filesystem::resize_file(path, 0); }, "file shrank while being read",
       0},
      {"appended to", [&] { std::ofstream(path, std::ios::app) << " b"; },
       "file grew while being read", text.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary) << text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::optional<std::uint64_t> bytesAtOpen = BytesLeftToRead(fd);
    ASSERT_EQ(bytesAtOpen, text.size());
    c.change();
    {
      DecodedParts parts(fd, Encoding::kAuto, bytesAtOpen);
      std::size_t units = 0;
      while (const std::u16string* part = parts.Next()) units += part->size();
      EXPECT_EQ(parts.Error(), c.error);
      EXPECT_LE(units, c.unitsBefore);
    }
    ::close(fd);
  }
  // A pipe, and a file of /proc, have no size to hold their reading to.
  Pipe pipe;
  EXPECT_EQ(BytesLeftToRead(pipe.ReadEnd()), std::nullopt);
  const int status = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(BytesLeftToRead(status), std::nullopt);
  ::close(status);
}

}  // namespace
}  // namespace glossomat::textfile
