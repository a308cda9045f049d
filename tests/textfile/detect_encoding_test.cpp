// Detection among the four 8-bit encodings, from one sentence to whole books,
// and the line between an 8-bit text and a damaged UTF-8 one.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "corpus_text.h"
#include "detect_encoding.h"
#include "glossomat/textfile/text_decoder.h"
#include "legacy_bytes.h"

namespace glossomat::textfile {
namespace {

using glossomat::testing::ReadCorpusText;

const Encoding kCyrillicEncodings[] = {Encoding::kWindows1251, Encoding::kKoi8R, Encoding::kIbm866};

TEST(DetectLegacyEncoding, OneRussianSentenceInEachCyrillicEncoding) {
  const std::u16string sentences[] = {
      u"Мама мыла раму.",
      u"Привет!",
      u"Съешь же ещё этих мягких французских булок, да выпей чаю.",
      u"В 1999 году Пётр купил DVD-плеер за 300$.",
      u"ОТЧЁТ О РАБОТЕ ЗА ГОД",
      u"Он сказал: «Нет» — и ушёл…",
  };
  for (const std::u16string& sentence : sentences) {
    for (const Encoding encoding : kCyrillicEncodings) {
      SCOPED_TRACE(glossomat::testing::Utf8FromUtf16(sentence) + " in " +
                   std::string(EncodingName(encoding)));
      EXPECT_EQ(DetectLegacyEncoding(EightBitBytes(sentence, encoding)), encoding);
    }
  }
}

// One or two words hold too few letters to judge by how common each is:
// "эх" in windows-1251 reads in KOI8-R as "ЩУ", of commoner letters, and
// "Щука" in IBM866 holds a valid UTF-8 sequence. A few misreads are
// allowed, as some short words are Russian words both ways ("Я" in KOI8-R
// is "с" in windows-1251).
TEST(DetectLegacyEncoding, OneOrTwoWordsInEachCyrillicEncoding) {
  const std::u16string words[] = {
      u"Ёж",   u"эх",    u"Я",           u"Юла",       u"Щука",       u"рыба",
      u"дом",  u"Мир",   u"чай",         u"Привет",    u"спасибо",    u"Утро",
      u"хлеб", u"Съешь", u"Добрый день", u"Новый год", u"белый снег",
  };
  int right = 0;
  for (const std::u16string& word : words) {
    for (const Encoding encoding : kCyrillicEncodings) {
      TextDecoder decoder;
      const bool isRight = decoder.Feed(EightBitBytes(word, encoding)) && decoder.Finish() &&
                           decoder.encoding() == encoding;
      right += isRight;
      if (!isRight) {
        std::cout << "misread: " << glossomat::testing::Utf8FromUtf16(word) << " in "
                  << EncodingName(encoding) << '\n';
      }
    }
  }
  EXPECT_GE(right, 48) << "of " << std::size(words) * std::size(kCyrillicEncodings);
}

TEST(DetectLegacyEncoding, WesternSentencesAreWindows1252) {
  const std::u16string sentences[] = {
      u"Café au lait, naïve résumé.",
      u"Straße über Öl",
      u"It costs 5 € — “quoted” text…",
      u"Señor Muñoz, ¿qué tal?",
  };
  for (const std::u16string& sentence : sentences) {
    SCOPED_TRACE(glossomat::testing::Utf8FromUtf16(sentence));
    EXPECT_EQ(DetectLegacyEncoding(EightBitBytes(sentence, Encoding::kWindows1252)),
              Encoding::kWindows1252);
  }
}

TEST(DetectLegacyEncoding, FixedBytesOfOneSentence) {
  // "Мама мыла раму." byte by byte, without any converter.
  EXPECT_EQ(DetectLegacyEncoding("\xCC\xE0\xEC\xE0 \xEC\xFB\xEB\xE0 \xF0\xE0\xEC\xF3."),
            Encoding::kWindows1251);
  EXPECT_EQ(DetectLegacyEncoding("\xED\xC1\xCD\xC1 \xCD\xD9\xCC\xC1 \xD2\xC1\xCD\xD5."),
            Encoding::kKoi8R);
  EXPECT_EQ(DetectLegacyEncoding("\x8C\xA0\xAC\xA0 \xAC\xEB\xAB\xA0 \xE0\xA0\xAC\xE3."),
            Encoding::kIbm866);
}

TEST(DetectLegacyEncoding, RussianBooksInEachCyrillicEncoding) {
  for (const auto& file : glossomat::testing::SampleFiles()) {
    if (!file.filename().string().starts_with("ru_")) continue;
    const std::u16string text = ReadCorpusText(file);
    for (const Encoding encoding : kCyrillicEncodings) {
      SCOPED_TRACE(file.filename().string() + " in " + std::string(EncodingName(encoding)));
      const std::string bytes = EightBitBytes(text, encoding);
      EXPECT_FALSE(LooksLikeDamagedUtf8(bytes));
      EXPECT_EQ(DetectLegacyEncoding(bytes), encoding);
    }
  }
}

TEST(DetectLegacyEncoding, NoneReadsBinaryOrControls) {
  const std::string notText[] = {
      std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
      std::string("\xCC\xE0\xEC\xE0\0", 5),  // NUL
      "\xCC\xE0\xEC\xE0\x1B[0m",             // escape
  };
  for (const std::string& bytes : notText) {
    EXPECT_EQ(DetectLegacyEncoding(bytes), std::nullopt);
  }
  // Bytes that only some of the four read leave the choice to those.
  EXPECT_EQ(DetectLegacyEncoding("\x98\x81"), Encoding::kIbm866);  // unassigned in the others
}

TEST(LooksLikeDamagedUtf8, AFewBadBytesInUtf8ButNotAn8BitText) {
  const std::string utf8 = "Съешь же ещё этих мягких французских булок, да выпей чаю.";
  EXPECT_TRUE(LooksLikeDamagedUtf8(utf8.substr(0, utf8.size() - 3)));  // cut inside a letter
  EXPECT_TRUE(LooksLikeDamagedUtf8(utf8.substr(0, 20) + "\xFF" + utf8.substr(20)));
  EXPECT_TRUE(LooksLikeDamagedUtf8(utf8.substr(0, 21) + utf8.substr(22)));  // a byte lost
  for (const Encoding encoding : kCyrillicEncodings) {
    EXPECT_FALSE(LooksLikeDamagedUtf8(EightBitBytes(u"Съешь же ещё этих мягких булок.", encoding)));
  }
}

}  // namespace
}  // namespace glossomat::textfile
