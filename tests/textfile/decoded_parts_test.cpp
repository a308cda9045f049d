// The reading thread hands over the whole text in order, and stops when told
// even while the pipe it reads stays open and silent.
#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
}  // namespace glossomat::textfile
