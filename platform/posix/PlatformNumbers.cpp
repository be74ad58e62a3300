#include "platform/PlatformNumbers.h"

#include <locale.h>
#include <stdlib.h>

namespace platform {

static locale_t CLocale() {
  // Created once and kept for the life of the process; newlocale is thread-safe.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

double ParseDoubleC(const char* text) { return strtod_l(text, nullptr, CLocale()); }

}  // namespace platform
