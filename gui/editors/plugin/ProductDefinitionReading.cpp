/*
 * Tells multiparameter numbers from other targets by their characters alone and reads them; "-"
 * may stand anywhere, so "3-4" passes the test and reads as 3.
 */
#include "gui/editors/plugin/ProductDefinitionReading.h"

#include "foundation/text/AsciiUnits.h"
#include "foundation/text/LeadingInteger.h"

namespace product_definition {

bool IsNumberTarget(const YString& target) {
  if (target.IsEmpty()) return false;
  for (std::int32_t i = 0; i < target.GetLength(); ++i) {
    if (target[i] != u'-' && !IsAsciiDigit(target[i])) return false;
  }
  return true;
}

std::int64_t NumberOf(const YString& target) { return LeadingInteger(target, std::int64_t{1} << 40); }

}  // namespace product_definition
