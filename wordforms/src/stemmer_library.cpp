#include "stemmer_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace glossomat::detail {
namespace {

std::string LoadError(const std::string& what) {
  const char* reason = dlerror();
  return "cannot load the Snowball stemmers (" + what + "): " + (reason ? reason : "unknown error");
}

template <typename Function>
Function Symbol(void* library, const char* name) {
  // POSIX guarantees that a function's address survives the trip through void*.
  void* const address = dlsym(library, name);
  if (address == nullptr) throw std::runtime_error(LoadError(name));
  return reinterpret_cast<Function>(address);
}

StemmerLibrary Load() {
  // By the soname the build linked against, found where the system finds
  // libraries; never unloaded.
  void* const library = dlopen(GLOSSOMAT_STEMMER_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw std::runtime_error(LoadError(GLOSSOMAT_STEMMER_SONAME));
  return {Symbol<decltype(&sb_stemmer_new)>(library, "sb_stemmer_new"),
          Symbol<decltype(&sb_stemmer_delete)>(library, "sb_stemmer_delete"),
          Symbol<decltype(&sb_stemmer_stem)>(library, "sb_stemmer_stem"),
          Symbol<decltype(&sb_stemmer_length)>(library, "sb_stemmer_length")};
}

}  // namespace

const StemmerLibrary& StemmerLibrary::Get() {
  static const StemmerLibrary library = Load();
  return library;
}

}  // namespace glossomat::detail
