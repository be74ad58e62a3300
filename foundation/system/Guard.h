#pragma once

#include <type_traits>

#include "foundation/system/YException.h"

// The one guard around every entry that a host, a timer, an event or a worker thread reaches, so
// no exception ever leaves into foreign code:
//   return Guarded("YAudioPluginVSTAdapter::GetChunk", 0, [&] { return BuildChunk(); });
// A YException stops at the guard: it is dropped, or handed to onYException, which may show it
// through the operation's own format. Anything else is logged as "SYSTEM EXCEPTION! <label>"
// through LogDiagnostic. Either way the entry returns its neutral value. The label names the
// operation as "Class::Method". Only C++ exceptions are caught; signals are not.

struct YDropException {
  void operator()(const YException&) const noexcept {}
};

// "SYSTEM EXCEPTION! {0}" with the label: the text that stands for a foreign exception.
YString SystemExceptionText(const char* label);

// Logs SystemExceptionText(label). Never fails.
void ReportSystemException(const char* label) noexcept;

template <class Result, class Body, class OnYException = YDropException>
  requires std::is_invocable_r_v<Result, Body&> && std::is_invocable_v<OnYException&, const YException&>
Result Guarded(const char* label, Result neutral, Body&& body, OnYException&& onYException = {}) noexcept {
  try {
    try {
      return body();
    } catch (const YException& exception) {
      onYException(exception);
    }
  } catch (...) {
    // Also whatever showing the YException raised.
    ReportSystemException(label);
  }
  return neutral;
}

// The same for entries that return nothing.
template <class Body, class OnYException = YDropException>
  requires std::is_invocable_v<Body&> && std::is_invocable_v<OnYException&, const YException&>
void Guarded(const char* label, Body&& body, OnYException&& onYException = {}) noexcept {
  Guarded(
      label, false,
      [&body] {
        body();
        return true;
      },
      onYException);
}
