// libstemmer, loaded when a stemmer is first made rather than when the
// program starts: the library's tables of pointers are relocated as it
// loads, some eighty pages written (about 2 ms) in every run of
// glossomat-cli, though only --stem uses them.
#pragma once

#include <libstemmer.h>

namespace glossomat::detail {

struct StemmerLibrary {
  decltype(&sb_stemmer_new) newStemmer;
  decltype(&sb_stemmer_delete) deleteStemmer;
  decltype(&sb_stemmer_stem) stem;
  decltype(&sb_stemmer_length) length;

  // The library, loaded on the first call; throws std::runtime_error saying
  // why when it cannot be loaded.
  static const StemmerLibrary& Get();
};

}  // namespace glossomat::detail
