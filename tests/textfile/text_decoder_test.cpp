// The decoder gives the same text, or the same error, however its input is
// cut into chunks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "corpus_text.h"
#include "glossomat/textfile/text_decoder.h"
#include "legacy_bytes.h"

namespace glossomat::textfile {
using glossomat::testing::Utf16Bytes;

namespace {

struct Decoded {
  std::u16string text;
  std::string error;  // empty when the input decoded
};

// Feeds `bytes` in chunks of the given sizes, then the rest, and finishes.
Decoded DecodeInChunks(std::string_view bytes, const std::vector<std::size_t>& chunkSizes,
                       Encoding forced = Encoding::kAuto) {
  TextDecoder decoder(forced);
  Decoded result;
  std::size_t chunk = 0;
  bool ok = true;
  while (ok && !bytes.empty()) {
    const std::size_t size = chunk < chunkSizes.size() ? chunkSizes[chunk++] : bytes.size();
    ok = decoder.Feed(bytes.substr(0, size));
    result.text += decoder.Decoded();
    bytes.remove_prefix(std::min(size, bytes.size()));
  }
  if (ok) {
    ok = decoder.Finish();
    result.text += decoder.Decoded();
  }
  if (!ok) result.error = decoder.Error();
  return result;
}

// Every way of cutting into chunks of 1 to 5 bytes, chunks about as long as
// the 16 bytes that ASCII is decoded at a time, and random cuts, short and long.
std::vector<std::vector<std::size_t>> ChunkingsOf(std::size_t length) {
  std::vector<std::vector<std::size_t>> chunkings;
  for (const std::size_t size : std::initializer_list<std::size_t>{1, 2, 3, 4, 5, 15, 16, 17, 33}) {
    chunkings.emplace_back(length / size + 1, size);
  }
  std::mt19937 random(7);
  for (const std::size_t longest : std::initializer_list<std::size_t>{9, 40}) {
    for (int round = 0; round < 50; ++round) {
      std::vector<std::size_t> sizes;
      for (std::size_t total = 0; total < length;) {
        sizes.push_back(std::uniform_int_distribution<std::size_t>(0, longest)(random));
        total += sizes.back();
      }
      chunkings.push_back(sizes);
    }
  }
  return chunkings;
}

TEST(TextDecoder, SameTextHoweverTheInputIsCut) {
  // Line breaks of every kind, a CR at the very end, Cyrillic, a character
  // outside the BMP and a lone surrogate (UTF-16 only).
  const std::u16string text = u"a\r\nб\nв\r\rг\U0001F600д\r";
  const std::u16string expected = u"a\r\nб\r\nв\r\n\r\nг\U0001F600д\r\n";
  const std::u16string withLoneSurrogate = text + u'\xD800' + u"x";
  const std::u16string expectedWithLone = expected + u'\xD800' + u"x";
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string expected;
    Encoding forced = Encoding::kAuto;
  };
  const Case cases[] = {
      {"utf-8", testing::Utf8FromUtf16(text), expected},
      {"utf-8 with bom", "\xEF\xBB\xBF" + testing::Utf8FromUtf16(text), expected},
      {"utf-16le", Utf16Bytes(withLoneSurrogate, false), expectedWithLone},
      {"utf-16be", Utf16Bytes(withLoneSurrogate, true), expectedWithLone},
      {"one byte", "a", u"a"},
      {"only a bom", "\xEF\xBB\xBF", u""},
      {"a bom after the start is a character", "a\xEF\xBB\xBF\xEF\xBB\xBF", u"a\uFEFF\uFEFF"},
      // Runs longer than 16 bytes, with breaks and other characters at and
      // around the 16th byte.
      {"long runs",
       "0123456789abcde\r\n0123456789abcdef\r0123456789abcdefg\n\n"
       "\xD0\xB4\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xBD\xD0\xBE\xD0\xB5\xD1\x81\xD0\xBB\xD0\xBE"
       "\xD0\xB2\xD0\xBE 0123456789abcde\xE2\x82\xAC"
       "0123456789abcdef\xF0\x9F\x98\x80"
       "0123456789abcdef0123456789abcdef\r",
       u"0123456789abcde\r\n0123456789abcdef\r\n0123456789abcdefg\r\n\r\n"
       u"длинноеслово 0123456789abcde€0123456789abcdef\U0001F600"
       u"0123456789abcdef0123456789abcdef\r\n"},
      // The 8-bit encodings make their own line breaks.
      {"windows-1251", "a\r\n\xE1\n\xE2\r\r\xE3\t\xE4\r", u"a\r\nб\r\nв\r\n\r\nг\tд\r\n",
       Encoding::kWindows1251},
      {"ibm866", "\n\r\xA1\r\n\r", u"\r\n\r\nб\r\n\r\n", Encoding::kIbm866},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& chunking : ChunkingsOf(c.bytes.size())) {
      const Decoded decoded = DecodeInChunks(c.bytes, chunking, c.forced);
      ASSERT_EQ(decoded.error, "");
      ASSERT_EQ(decoded.text, c.expected);
    }
  }
}

TEST(TextDecoder, SameErrorHoweverTheInputIsCut) {
  const Encoding utf8 = Encoding::kUtf8, automatic = Encoding::kAuto;
  const struct {
    std::string bytes;
    Encoding forced;
    std::string error;
  } cases[] = {
      {"ab\xD0\xBA\xC3(cd", utf8, "invalid UTF-8 at byte offset 4"},
      {"\xEF\xBB\xBF\xE0\x80\x80", utf8, "invalid UTF-8 at byte offset 3"},  // overlong
      {"x\xED\xA0\x80", utf8, "invalid UTF-8 at byte offset 1"},             // encoded surrogate
      {"xy\xF4\x90\x80\x80", utf8, "invalid UTF-8 at byte offset 2"},        // past U+10FFFF
      {"abc\xE2\x82", utf8, "invalid UTF-8 at byte offset 3 (incomplete sequence at the end)"},
      {"\x80", utf8, "invalid UTF-8 at byte offset 0"},
      // Inside and just after long runs of ASCII and of Cyrillic.
      {"0123456789abcdefghij\xC3(", utf8, "invalid UTF-8 at byte offset 20"},
      {"0123456789abcdef\x80", utf8, "invalid UTF-8 at byte offset 16"},
      {"\xD0\xB4\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xBD\xD0\xBE\xD0\xB5\xBB\xD0\xBE", utf8,
       "invalid UTF-8 at byte offset 14"},
      {"\xD0\xB4\xD0\xBB\xD0\xB8\xD0\xBD\xC0\xAF\xD0\xBE\xD0\xB5", utf8,
       "invalid UTF-8 at byte offset 8"},  // overlong two-byte sequence
      {"\xD0\xB4\xC1\xBF\xD0\xB8\xD0\xBD\xD0\xBD", utf8, "invalid UTF-8 at byte offset 2"},
      {"0123456789abcdef\r\n\xD0\xB4\xD0", utf8,
       "invalid UTF-8 at byte offset 20 (incomplete sequence at the end)"},
      {std::string("=\x03\x00\xFF\xFF\xFF", 6), automatic,
       "invalid UTF-8 at byte offset 3"},  // FF starts nothing, and NUL is no 8-bit text
      {"ab\xE0\x80"
       "c",
       utf8, "invalid UTF-8 at byte offset 2"},  // cut short
      {"ab\xF0\x9F"
       "c\x98\x80",
       utf8, "invalid UTF-8 at byte offset 2"},
      {std::string("\xFF\xFE"
                   "a\0b",
                   5),
       automatic, "UTF-16 text with an odd number of bytes"},
      // Binary data; a damaged and a cut-off UTF-8 text; 8-bit bytes with controls.
      {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), automatic,
       "invalid UTF-8 at byte offset 0"},
      {"Привет, \xFFмир", automatic, "invalid UTF-8 at byte offset 14"},
      {"Привет, мир\xD1", automatic,
       "invalid UTF-8 at byte offset 20 (incomplete sequence at the end)"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2\x01", automatic, "invalid UTF-8 at byte offset 0"},
      {std::string("\0 \xCF\xF0\xE8\xE2\xE5\xF2", 8), automatic, "invalid UTF-8 at byte offset 2"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2\x01", Encoding::kWindows1251,
       "invalid windows-1251 at byte offset 6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    for (const auto& chunking : ChunkingsOf(c.bytes.size())) {
      ASSERT_EQ(DecodeInChunks(c.bytes, chunking, c.forced).error, c.error);
    }
  }
}

// Bytes fed at once are decoded a piece at a time: a sequence or a CR LF
// across the cut, and errors after it, come out as from one piece.
TEST(TextDecoder, LongFeedsAsOnePiece) {
  // Pieces of 16 KiB: the first ends inside the "д", the next inside the CR LF.
  const std::string as(16383, 'a'), bs(16381, 'b');
  const std::u16string textAs(as.begin(), as.end()), textBs(bs.begin(), bs.end());
  const Decoded text =
      DecodeInChunks(as + "\xD0\xB4" + bs + "\r\n\xE2\x82\xAC\n", {}, Encoding::kUtf8);
  EXPECT_EQ(text.error, "");
  EXPECT_EQ(text.text, textAs + u"д" + textBs + u"\r\n€\r\n");
  const struct {
    std::string bytes;
    std::string error;
  } cases[] = {
      {as + "\xD0(", "invalid UTF-8 at byte offset 16383"},
      {std::string(20000, 'a') + "\xFF", "invalid UTF-8 at byte offset 20000"},
      {"aaaaa" + std::string(20000, '\x80'), "invalid UTF-8 at byte offset 5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeInChunks(c.bytes, {}, Encoding::kUtf8).error, c.error);
  }
}

TEST(TextDecoder, EightBitTextHoweverTheInputIsCut) {
  const std::u16string text = u"Ёжик\nв тумане\r\rсидел. Всё!\r";
  const std::u16string expected = u"Ёжик\r\nв тумане\r\n\r\nсидел. Всё!\r\n";
  for (const Encoding encoding : {Encoding::kWindows1251, Encoding::kKoi8R, Encoding::kIbm866}) {
    SCOPED_TRACE(std::string(EncodingName(encoding)));
    const std::string bytes = EightBitBytes(text, encoding);
    for (const auto& chunking : ChunkingsOf(bytes.size())) {
      for (const Encoding forced : {Encoding::kAuto, encoding}) {
        const Decoded decoded = DecodeInChunks(bytes, chunking, forced);
        ASSERT_EQ(decoded.error, "");
        ASSERT_EQ(decoded.text, expected);
      }
    }
  }
}

TEST(TextDecoder, TellsTheEncodingOnceDecided) {
  const struct {
    std::string bytes;
    Encoding encoding;
  } cases[] = {
      {"", Encoding::kUtf8},
      {"ascii", Encoding::kUtf8},
      {"\xEF\xBB\xBF", Encoding::kUtf8},
      {"\xFF\xFE", Encoding::kUtf16Le},
      {"\xFE\xFF", Encoding::kUtf16Be},
      {"\xD0\xBA\xD0\xBE\xD1\x82", Encoding::kUtf8},
      {"\xEA\xEE\xF2 \xE8 \xEF\xE5\xF1", Encoding::kWindows1251},
  };
  for (const auto& c : cases) {
    TextDecoder decoder;
    ASSERT_TRUE(decoder.Feed(c.bytes));
    ASSERT_TRUE(decoder.Finish());
    EXPECT_EQ(decoder.encoding(), c.encoding) << c.bytes;
  }
}

TEST(TextDecoder, HoldsBackOnlyTheSample) {
  // ASCII goes out at once; from the first other byte, at most a sample waits.
  TextDecoder decoder;
  ASSERT_TRUE(decoder.Feed("plain "));
  EXPECT_EQ(decoder.Decoded(), u"plain ");
  ASSERT_TRUE(decoder.Feed("\xF2\xE5\xEA\xF1\xF2 "));
  EXPECT_EQ(decoder.Decoded(), u"");
  EXPECT_EQ(decoder.encoding(), Encoding::kAuto);
  ASSERT_TRUE(decoder.Feed(std::string(TextDecoder::kSampleBytes, 'a')));
  EXPECT_EQ(decoder.Decoded().size(), TextDecoder::kSampleBytes + 6);
  EXPECT_EQ(decoder.encoding(), Encoding::kWindows1251);
  ASSERT_TRUE(decoder.Feed("\xF2"));
  EXPECT_EQ(decoder.Decoded(), u"т");
}

}  // namespace
}  // namespace glossomat::textfile

namespace glossomat::textfile {
namespace {

// Without a byte-order mark, UTF-16 is told by its units: Latin and Cyrillic
// ones have a high byte that no other encoding puts at every other place.
TEST(TextDecoder, Utf16WithoutAByteOrderMark) {
  const std::u16string longRussian = [] {
    std::u16string text;
    while (text.size() < TextDecoder::kUtf16ProbeBytes) text += u"Съешь же ещё этих булок. ";
    return text;
  }();
  const struct {
    const char* name;
    std::string bytes;
    Encoding encoding;
    std::u16string text;
  } cases[] = {
      {"little-endian Cyrillic, no zero byte at all", Utf16Bytes(u"приветмир", false).substr(2),
       Encoding::kUtf16Le, u"приветмир"},
      {"little-endian", Utf16Bytes(u"привет мир\n", false).substr(2), Encoding::kUtf16Le,
       u"привет мир\r\n"},
      {"big-endian", Utf16Bytes(u"Hello, мир!", true).substr(2), Encoding::kUtf16Be,
       u"Hello, мир!"},
      {"past the probe", Utf16Bytes(longRussian, false).substr(2), Encoding::kUtf16Le, longRussian},
      {"an odd number of bytes is not UTF-16", std::string("h\0i\0!", 5), Encoding::kUtf8,
       std::u16string(u"h\0i\0!", 5)},
      {"NUL units are not text", std::string(6, '\0'), Encoding::kUtf8, std::u16string(6, u'\0')},
      {"UTF-8 stays UTF-8", "кот и пёс", Encoding::kUtf8, u"кот и пёс"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& chunking : ChunkingsOf(c.bytes.size())) {
      TextDecoder decoder;
      std::u16string text;
      std::string_view rest = c.bytes;
      for (const std::size_t size : chunking) {
        if (rest.empty()) break;
        ASSERT_TRUE(decoder.Feed(rest.substr(0, size)));
        text += decoder.Decoded();
        rest.remove_prefix(std::min(size, rest.size()));
      }
      if (!rest.empty()) {
        ASSERT_TRUE(decoder.Feed(rest));
        text += decoder.Decoded();
      }
      ASSERT_TRUE(decoder.Finish()) << decoder.Error();
      text += decoder.Decoded();
      ASSERT_EQ(decoder.encoding(), c.encoding);
      ASSERT_EQ(text, c.text);
    }
  }
  EXPECT_FALSE(LooksLikeUtf16(std::string("a\0\0\xDC", 4), false, true));
  EXPECT_TRUE(LooksLikeUtf16(std::string("a\0\0\xD8", 4), false, false));  // a pair may go on
  EXPECT_FALSE(LooksLikeUtf16(std::string("a\0\0\xD8", 4), false, true));
}

// The facts behind each error, which the window words in its own language.
TEST(TextDecoder, ErrorsAsFacts) {
  const struct {
    std::string bytes;
    Encoding forced;
    DecodeError problem;
  } cases[] = {
      {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
       Encoding::kAuto,
       {DecodeError::Kind::kInvalidUtf8, 0, 0x89}},
      {"Мама \xD0(", Encoding::kUtf8, {DecodeError::Kind::kInvalidUtf8, 9, 0xD0}},
      {"ab \xD0", Encoding::kUtf8, {DecodeError::Kind::kCutOffUtf8, 3, 0xD0}},
      {"ab\x98",
       Encoding::kWindows1251,
       {DecodeError::Kind::kInvalidInEncoding, 2, 0x98, Encoding::kWindows1251}},
      {"\xFF\xFE"
       "a",
       Encoding::kAuto,
       {DecodeError::Kind::kOddUtf16, 2, 'a', Encoding::kUtf16Le}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    TextDecoder decoder(c.forced);
    const bool ok = decoder.Feed(c.bytes) && decoder.Finish();
    EXPECT_FALSE(ok);
    EXPECT_EQ(decoder.Problem(), c.problem);
    EXPECT_EQ(decoder.Error(), EnglishMessage(c.problem));
  }
}

}  // namespace
}  // namespace glossomat::textfile

namespace glossomat::textfile {
namespace {

// Found by fuzzing: bytes fed at once went whole into the detection sample,
// so a byte past its 64 KiB decided the encoding when it came in the same
// read and not when it came in the next one.
TEST(TextDecoder, TheSampleEndsAtItsSizeHoweverTheBytesArrive) {
  const std::string start = "\xCC\xE0\xEC\xE0 \xEC\xFB\xEB\xE0 \xF0\xE0\xEC\xF3. ";  // cp1251
  std::string prose;
  while (prose.size() < TextDecoder::kSampleBytes) prose += "The quick brown fox. ";
  // 0x98, which windows-1251 leaves unassigned, just past the sample.
  const std::string bytes =
      start + prose.substr(0, TextDecoder::kSampleBytes - start.size() + 5) + "\x98 end";
  const Decoded whole = DecodeInChunks(bytes, {});
  EXPECT_EQ(whole.error, "invalid UTF-8 at byte offset 0");
  for (const std::size_t chunk : {std::size_t{4093}, TextDecoder::kSampleBytes,
                                  TextDecoder::kSampleBytes + 1, std::size_t{128 * 1024}}) {
    SCOPED_TRACE(chunk);
    const Decoded cut =
        DecodeInChunks(bytes, std::vector<std::size_t>(bytes.size() / chunk + 1, chunk));
    EXPECT_EQ(cut.error, whole.error);
  }
}

}  // namespace
}  // namespace glossomat::textfile
