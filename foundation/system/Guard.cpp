#include "foundation/system/Guard.h"

#include "foundation/system/Diagnostics.h"
#include "foundation/text/YFormatter.h"

YString SystemExceptionText(const char* label) {
  return StartFormat("SYSTEM EXCEPTION! {0}").ArgString(YString::Literal(label)).GetResult();
}

void ReportSystemException(const char* label) noexcept {
  // Formatting can only fail for want of memory; then there is nothing left to report with.
  try {
    LogDiagnostic(SystemExceptionText(label));
  } catch (...) {
  }
}
