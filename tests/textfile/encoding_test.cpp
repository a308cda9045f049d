// Encoding names: every canonical name reads back, aliases in any case, and
// "latin1" is refused because it is not windows-1252.
#include <gtest/gtest.h>

#include "glossomat/textfile/encoding.h"

namespace glossomat::textfile {
namespace {

// Holds the name table to itself in both directions: each listed name is parsed to an Encoding and
// must print back unchanged, while a second table sends other spellings through the parser alone.
TEST(EncodingNames, CanonicalNamesReadBack) {
  // Pinning the count keeps an empty list from passing the loop unchecked.
  ASSERT_EQ(KnownEncodingNames().size(), 8u);
  for (const std::string_view name : KnownEncodingNames()) {
    const std::optional<Encoding> encoding = EncodingFromName(name);
    // ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(encoding) << name;
    EXPECT_EQ(EncodingName(*encoding), name);
  }
}

// Only case is forgiven: "utf-8 " with its trailing space is refused, and an empty name does not
// mean kAuto.
TEST(EncodingNames, AliasesInAnyCaseAndUnknownNames) {
  const struct {
    const char* name;
    std::optional<Encoding> encoding;
  } cases[] = {
      {"CP1251", Encoding::kWindows1251},
      {"Windows-1251", Encoding::kWindows1251},
      {"cp866", Encoding::kIbm866},
      {"IBM866", Encoding::kIbm866},
      {"KOI8-R", Encoding::kKoi8R},
      {"UTF8", Encoding::kUtf8},
      {"utf-16LE", Encoding::kUtf16Le},
      {"UTF-16BE", Encoding::kUtf16Be},
      {"cp1252", Encoding::kWindows1252},
      {"AUTO", Encoding::kAuto},
      {"latin1", std::nullopt},
      {"iso-8859-1", std::nullopt},
      {"", std::nullopt},
      {"utf-8 ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodingFromName(c.name), c.encoding) << c.name;
  }
}

}  // namespace
}  // namespace glossomat::textfile
