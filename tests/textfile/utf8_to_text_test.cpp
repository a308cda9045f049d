// UTF-8 decoding against a plain decoder, on texts that mix every kind of
// sequence at every alignment to the 16 bytes the fast paths take at a time.
// They run once per kernel (GLOSSOMAT_SCAN), as the engine's scans do.
#include "glossomat/textfile/utf8_to_text.h"

#include <gtest/gtest.h>
#include <utf8cpp/utf8.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "glossomat/base/crlf_form.h"

namespace glossomat::textfile {
namespace {

// What Utf8ToText must give: utf8cpp's decoding, line breaks put in CR LF form.
std::optional<std::u16string> PlainDecoding(const std::string& bytes, bool afterCr) {
  if (!utf8::is_valid(bytes.begin(), bytes.end())) return std::nullopt;
  const std::u16string units = utf8::utf8to16(bytes);
  std::u16string text(2 * units.size(), u'\0');
  char16_t* out = text.data();
  for (const char16_t unit : units) out = PutInCrLfForm(unit, afterCr, out);
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

std::optional<std::u16string> Decoded(const std::string& bytes, bool afterCr) {
  // Exactly the room asked for, so that a write past it is caught (ASan).
  std::vector<char16_t> room(Utf8ToTextRoom(bytes.size()));
  const std::optional<std::size_t> units = Utf8ToText(bytes, room.data(), afterCr);
  if (!units) return std::nullopt;
  return std::u16string(room.data(), *units);
}

// Pieces a text is drawn from: ASCII, line breaks, two-, three- and
// four-byte sequences, and bytes no UTF-8 text holds (an overlong form, a
// lone continuation, a lead cut short, a surrogate, a byte never used).
const std::vector<std::string> kPieces = {
    "a",
    " ",
    ",",
    "Zz9",
    "\r",
    "\n",
    "\r\n",
    "\xD0\xBA",
    "\xD1\x91",
    "\xC3\xA9",
    "\xDF\xBF",
    "\xC2\x80",
    "\xE2\x80\x94",
    "\xE2\x82\xAC",
    "\xF0\x9F\x98\x80",
    "\xC0\x80",
    "\x80",
    "\xD0"
    "a",
    "\xED\xA0\x80",
    "\xFF",
};

TEST(Utf8ToText, MatchesAPlainDecoderOnEveryMixAndAlignment) {
  std::mt19937 random(11);
  int invalid = 0;
  for (int round = 0; round < 4000; ++round) {
    // Mostly the common pieces, now and then one of the rare or bad ones.
    const std::size_t common = 12, rare = kPieces.size();
    const bool clean = round % 2 == 0;
    std::string bytes(static_cast<std::size_t>(round % 17), 'x');  // every alignment
    const auto pieces = std::uniform_int_distribution<int>(0, 80)(random);
    for (int i = 0; i < pieces; ++i) {
      const bool rarePiece = !clean && std::uniform_int_distribution<int>(0, 40)(random) == 0;
      const std::size_t pick =
          std::uniform_int_distribution<std::size_t>(0, (rarePiece ? rare : common) - 1)(random);
      bytes += kPieces[pick];
    }
    bytes += 'z';  // ends no sequence halfway
    for (const bool afterCr : {false, true}) {
      const std::optional<std::u16string> expected = PlainDecoding(bytes, afterCr);
      invalid += !expected;
      ASSERT_EQ(Decoded(bytes, afterCr), expected) << "round " << round;
    }
  }
  EXPECT_GT(invalid, 100);  // the bad bytes were drawn often enough to matter
}

TEST(Utf8ToText, KeepsTheStateOfACrAcrossCalls) {
  for (const std::string& before : {std::string(15, 'a') + "\r", std::string(40, 'a') + "\r"}) {
    bool afterCr = false;
    std::vector<char16_t> room(Utf8ToTextRoom(before.size()));
    ASSERT_TRUE(Utf8ToText(before, room.data(), afterCr));
    EXPECT_TRUE(afterCr);
    const std::string after = "\n" + std::string(31, 'b');
    std::vector<char16_t> next(Utf8ToTextRoom(after.size()));
    const std::optional<std::size_t> units = Utf8ToText(after, next.data(), afterCr);
    ASSERT_TRUE(units);
    EXPECT_EQ(std::u16string(next.data(), *units),
              std::u16string(31, u'b'));  // the LF adds nothing
    EXPECT_FALSE(afterCr);
  }
}

}  // namespace
}  // namespace glossomat::textfile
