// The C library's numbers written as C writes them, on this thread only.
#pragma once

#include <clocale>

// While it lives, the calling thread formats and reads numbers with the C
// locale's full stop, whatever locale the process runs under (Qt takes the
// user's from the environment; under ru_RU printf writes "0,7"). Other
// threads keep theirs. If the locale cannot be made, nothing changes.
class CNumericLocale {
 public:
  CNumericLocale();
  ~CNumericLocale();
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

 private:
  locale_t made_ = nullptr;
  locale_t previous_ = nullptr;
};
