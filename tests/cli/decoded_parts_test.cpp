// The reading thread hands over the whole text in order, and stops when told
// even while the pipe it reads stays open and silent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "decoded_parts.h"

namespace glossomat::cli {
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
  pipe.Write("кот ");
  {
    DecodedParts parts(pipe.ReadEnd());
    const std::u16string* part = parts.Next();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(*part, u"кот ");
  }  // the reader waits on the pipe here; leaving the scope must end it
  SUCCEED();
}

TEST(DecodedParts, ReportsADecodingError) {
  Pipe pipe;
  pipe.Write("ab\xC3(");
  pipe.CloseWriteEnd();
  DecodedParts parts(pipe.ReadEnd());
  while (parts.Next() != nullptr) {
  }
  EXPECT_EQ(parts.Error(), "invalid UTF-8 at byte offset 2");
}

}  // namespace
}  // namespace glossomat::cli
