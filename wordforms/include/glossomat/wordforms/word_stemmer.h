#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sb_stemmer;

namespace glossomat {

// The Snowball stemmers of the two languages the analysis counts: Russian for
// a word with a Cyrillic letter, English for any other. Not thread-safe: the
// stemmers keep their result in themselves.
class WordStemmer {
 public:
  // Throws std::runtime_error when a stemmer is not available.
  WordStemmer();

  // The key of the word's group: its stem, in UTF-8. `word` is folded as the
  // analysis folds words. The Russian stemmer takes endings only from after
  // the first Russian vowel, so a Russian stem keeps a Cyrillic letter and
  // never meets an English one.
  std::string GroupKey(std::u16string_view word);

  static bool HasCyrillicLetter(std::u16string_view word);

 private:
  struct Delete {
    void operator()(sb_stemmer* stemmer) const;
  };
  using Stemmer = std::unique_ptr<sb_stemmer, Delete>;

  Stemmer russian_;
  Stemmer english_;
  std::string utf8_;  // reused from word to word
};

}  // namespace glossomat
