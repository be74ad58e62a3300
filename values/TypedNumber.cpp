#include "values/TypedNumber.h"

#include <cmath>

#include "foundation/text/AsciiUnits.h"

bool ReadTypedNumber(const YString& text, double& value) {
  std::int32_t k = 0;
  while (text[k] == u' ' || text[k] == u'\t') ++k;
  if (text[k] == u'-' || text[k] == u'+') ++k;
  const bool separator = text[k] == u'.' || text[k] == u',';
  if (!IsAsciiDigit(text[separator ? k + 1 : k])) return false;
  const double read = StringToDouble(text);
  if (!std::isfinite(read)) return false;
  value = read;
  return true;
}
