#include "c_numeric_locale.h"

#include <locale.h>

CNumericLocale::CNumericLocale() {
  // The thread's other categories (messages, collation) stay as they are.
  const locale_t current = uselocale(nullptr);
  const locale_t copy = duplocale(current);
  if (copy == nullptr) return;
  made_ = newlocale(LC_NUMERIC_MASK, "C", copy);
  if (made_ == nullptr) {
    freelocale(copy);
    return;
  }
  previous_ = uselocale(made_);
}

CNumericLocale::~CNumericLocale() {
  if (made_ == nullptr) return;
  uselocale(previous_);
  freelocale(made_);
}
