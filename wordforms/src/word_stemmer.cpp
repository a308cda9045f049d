/*
 * Turns folded words into group keys by calling the Snowball library through the function pointers
 * of StemmerLibrary. GroupKey encodes the word as UTF-8, picks a stemmer by alphabet and copies
 * the stem out.
 */
#include "glossomat/wordforms/word_stemmer.h"

#include <utf8cpp/utf8.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <stdexcept>

#include "stemmer_library.h"

namespace glossomat {
namespace {

sb_stemmer* NewStemmer(const char* language) {
  sb_stemmer* stemmer = detail::StemmerLibrary::Get().newStemmer(language, "UTF_8");
  if (stemmer == nullptr) {
    throw std::runtime_error(std::string("no Snowball stemmer for ") + language);
  }
  return stemmer;
}

}  // namespace

void WordStemmer::Delete::operator()(sb_stemmer* stemmer) const {
  detail::StemmerLibrary::Get().deleteStemmer(stemmer);
}

// If the second stemmer cannot be made, russian_ already owns the first and frees it as the
// exception leaves.
WordStemmer::WordStemmer() : russian_(NewStemmer("russian")), english_(NewStemmer("english")) {}

// One letter in the range is enough, so a mixed word counts as Cyrillic; an empty word gives
// false.
bool WordStemmer::HasCyrillicLetter(std::u16string_view word) {
  return std::any_of(word.begin(), word.end(),
                     [](char16_t c) { return c >= u'\u0400' && c <= u'\u04FF'; });
}

std::string WordStemmer::GroupKey(std::u16string_view word) {
  // Words are runs of letters, all in the Basic Multilingual Plane: always valid UTF-16.
  utf8_.clear();
  utf8::unchecked::utf16to8(word.begin(), word.end(), std::back_inserter(utf8_));
  sb_stemmer* stemmer = HasCyrillicLetter(word) ? russian_.get() : english_.get();
  const detail::StemmerLibrary& library = detail::StemmerLibrary::Get();
  const sb_symbol* stem = library.stem(stemmer, reinterpret_cast<const sb_symbol*>(utf8_.data()),
                                       static_cast<int>(utf8_.size()));
  if (stem == nullptr) throw std::bad_alloc();
  // Copied because the stemmer's next call overwrites its buffer; the length is that of the latest
  // stem, so it is read after stem().
  return std::string(reinterpret_cast<const char*>(stem),
                     static_cast<std::size_t>(library.length(stemmer)));
}

}  // namespace glossomat
