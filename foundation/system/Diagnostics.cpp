#include "foundation/system/Diagnostics.h"

#include <atomic>

namespace {

void DropDiagnostic(const YString&) {}

std::atomic<YDiagnosticSink> installedSink{DropDiagnostic};

}  // namespace

void LogDiagnostic(const YString& text) noexcept {
  // Called from inside exception handlers, so a failing sink must not raise again.
  try {
    installedSink.load(std::memory_order_acquire)(text);
  } catch (...) {
  }
}

YDiagnosticSink SetDiagnosticSink(YDiagnosticSink sink) noexcept {
  return installedSink.exchange(sink != nullptr ? sink : DropDiagnostic, std::memory_order_acq_rel);
}
